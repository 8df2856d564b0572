// The desktop's light or dark as the portal states it: read at the first
// watch and followed as it changes, on a session bus of the test's own with
// a stand-in portal; and a desktop without a portal states no preference.
#include "ChildProcess.h"
#include "platform/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using karbules::ColorSchemeOf;
using karbules::TColorScheme;
using karbules::TPortalColorScheme;

// Lets the data tables below carry TColorScheme in a column that QFETCH reads back.
Q_DECLARE_METATYPE(TColorScheme)

namespace {} // namespace

class TestColorScheme : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void portalValues_data();
    void portalValues();
    void readAtTheFirstWatch_data();
    void readAtTheFirstWatch();
    void changesFollowed();
    void noPortalNoPreference();

private:
    void StartPortal(uint value);
    void SetPortal(uint value);

    // Declared first and so destroyed last: the bus keeps its socket in this directory, and its
    // configuration file lies there too.
    QTemporaryDir FDir;
    TChild FBus;
    // Stays running from one test to the next until StartPortal or noPortalNoPreference stops it.
    TChild FPortal;
};

// A session bus of our own for the whole run, set before the program's
// first use of the bus.
void TestColorScheme::initTestCase() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // A skip in initTestCase skips the whole run, so without the daemon no test here passes or
    // fails.
    if (daemon.isEmpty()) QSKIP("dbus-daemon is not installed");
    QVERIFY(FDir.isValid());
    const QString config = FDir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:tmpdir=" +
               FDir.path().toUtf8() +
               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
               "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    // Closed before the daemon starts, so that the buffered text is in the file when the daemon
    // reads it.
    file.close();
    // With --nofork the daemon stays the very process that FBus holds. With --print-address it
    // writes one line to its output, the only way to learn the random socket name.
    FBus.process->start(daemon, {QStringLiteral("--config-file=") + config,
                                 QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY(FBus.process->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(FBus.process->canReadLine(), 10000);
    const QByteArray address = FBus.process->readLine().trimmed();
    QVERIFY(!address.isEmpty());
    // This must come before the first sessionBus() call. Qt opens that connection once and keeps
    // it, so a later change of the variable would leave the tests talking to the user's real
    // desktop.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QVERIFY(QDBusConnection::sessionBus().isConnected());
}

void TestColorScheme::StartPortal(uint value) {
    FPortal.Stop();
    FPortal.process->start(QStringLiteral(PORTAL_STAND_IN), {QString::number(value)});
    QVERIFY(FPortal.process->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(FPortal.process->canReadLine(), 10000);
    QCOMPARE(FPortal.process->readLine().trimmed(), QByteArray("ready"));
}

void TestColorScheme::SetPortal(uint value) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"),
        QStringLiteral("/org/freedesktop/portal/desktop/control"),
        QStringLiteral("org.karbules.test.Portal"), QStringLiteral("Set"));
    call << value;
    QCOMPARE(QDBusConnection::sessionBus().call(call).type(), QDBusMessage::ReplyMessage);
}

void TestColorScheme::portalValues_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<TColorScheme>("scheme");
    QTest::newRow("0 no preference") << QVariant(0u) << TColorScheme::NoPreference;
    QTest::newRow("1 dark") << QVariant(1u) << TColorScheme::Dark;
    QTest::newRow("2 light") << QVariant(2u) << TColorScheme::Light;
    // Numbers outside 0 to 2, and values that are no number, fall back to no preference instead of
    // failing.
    QTest::newRow("unknown number") << QVariant(7u) << TColorScheme::NoPreference;
    QTest::newRow("no number") << QVariant(QStringLiteral("dark")) << TColorScheme::NoPreference;
    // A D-Bus variant arrives as a QDBusVariant and may hold another one, so ColorSchemeOf has to
    // unwrap down to the number. The last row passes through two layers to reach 2, which is
    // Light.
    QTest::newRow("wrapped once") << QVariant::fromValue(QDBusVariant(1u)) << TColorScheme::Dark;
    QTest::newRow("wrapped twice")
        << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(2u))))
        << TColorScheme::Light;
}

void TestColorScheme::portalValues() {
    QFETCH(QVariant, value);
    QFETCH(TColorScheme, scheme);
    QCOMPARE(ColorSchemeOf(value), scheme);
}

void TestColorScheme::readAtTheFirstWatch_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<TColorScheme>("scheme");
    QTest::newRow("dark") << 1u << TColorScheme::Dark;
    QTest::newRow("light") << 2u << TColorScheme::Light;
    QTest::newRow("no preference") << 0u << TColorScheme::NoPreference;
}

// Nothing is asked before the watch; then the portal's value, once.
void TestColorScheme::readAtTheFirstWatch() {
    QFETCH(uint, value);
    QFETCH(TColorScheme, scheme);
    StartPortal(value);
    TPortalColorScheme watch;
    // The spy listens before Watch is called, because the signal may come while Watch is still
    // running.
    QSignalSpy changed(&watch, &TPortalColorScheme::Changed);
    QCOMPARE(watch.Scheme(), TColorScheme::NoPreference);
    watch.Watch();
    // No event loop runs between the two lines, so Watch must have the portal's answer by the time
    // it returns.
    QCOMPARE(watch.Scheme(), scheme);
    // NoPreference is also the starting value, so reading 0 changes nothing and gives no signal,
    // while 1 or 2 gives exactly one.
    QCOMPARE(changed.count(), scheme == TColorScheme::NoPreference ? 0 : 1);
}

// The user switches: the watch follows and says so, once for each change.
void TestColorScheme::changesFollowed() {
    StartPortal(2);
    TPortalColorScheme watch;
    watch.Watch();
    QCOMPARE(watch.Scheme(), TColorScheme::Light);
    // Created after the first read, so the count starts at 0 and covers only the switches that
    // follow.
    QSignalSpy changed(&watch, &TPortalColorScheme::Changed);
    SetPortal(1);
    // The change arrives over the bus and needs a running event loop, which QTRY_COMPARE provides
    // until the value fits or time runs out.
    QTRY_COMPARE(watch.Scheme(), TColorScheme::Dark);
    QCOMPARE(changed.count(), 1);
    SetPortal(0);
    QTRY_COMPARE(watch.Scheme(), TColorScheme::NoPreference);
    QCOMPARE(changed.count(), 2);
}

void TestColorScheme::noPortalNoPreference() {
    // The bus itself keeps running; only the portal is missing from it, whatever test ran before.
    FPortal.Stop();
    TPortalColorScheme watch;
    watch.Watch();
    QCOMPARE(watch.Scheme(), TColorScheme::NoPreference);
}

QTEST_MAIN(TestColorScheme)
#include "tst_color_scheme.moc"
