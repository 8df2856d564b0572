// karbules --notify against a private session bus, with a stand-in
// notification service written for these tests and without any.
#include "ChildProcess.h"
#include "app/NotifyKarbule.h"
#include "generated/LocaleLayout.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "store/IniFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A file that cannot be opened reads as empty, so a record that was not written shows up as a
// failed comparison.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole content. The file is closed on return, so a program started next reads all of
// it.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

class TestNotify : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once before everything and init before each case, and again before
    // each row of a case with data.
    void initTestCase();
    void init();
    void shownThroughTheServiceAndTheWalkAdvances();
    void markupServiceGetsTheTextEscaped();
    void eachLineDecodedOnItsOwn();
    void noServiceSaysSoAndKeepsTheWalk();
    void noBusSaysSo();
    void nothingSelectedInTheUsersLanguage_data();
    void nothingSelectedInTheUsersLanguage();
    void bodyCapped_data();
    void bodyCapped();
    void aLongKarbuleIsCutInTheNotification();

private:
    void StartBus();
    void StartStandIn(bool markup);
    void SelectKarbules(const QByteArray& text);
    // lang, when given, is the program's LANG, under the locales the case
    // compiled into its folder.
    int RunNotify(QByteArray* err = nullptr, const QString& lang = {});

    QString FDBusDaemon;
    // Held by pointer so that init can swap in a new folder; the old one is deleted with all its
    // files.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FProgram;
    QString FIni;
    QString FRecord;
    // Not reset by init: a case that runs the program sets it first, through StartBus or by hand.
    QString FBusAddress;
    TChild FBus;
    TChild FStandIn;
};

void TestNotify::initTestCase() {
    FDBusDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // Skipping here skips all the cases of the class, also those that need no bus.
    if (FDBusDaemon.isEmpty()) QSKIP("dbus-daemon is not installed");
}

// Each case gets its own folder with a copy of the program, so that the
// settings file beside it is the case's own, and the build's catalogues
// where an installed copy finds its own.
void TestNotify::init() {
    // The client stops before its bus, and both before their folder is replaced below.
    FStandIn.Stop();
    FBus.Stop();
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    const QString bin = FDir->filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    FProgram = bin + QStringLiteral("/karbules");
    FIni = bin + QStringLiteral("/Karbules.ini");
    // The copy keeps the permissions of the original, so it can be run.
    QVERIFY(QFile::copy(QStringLiteral(KARBULES_PROGRAM), FProgram));
    const QString locale =
        QDir::cleanPath(bin + u'/' + QString::fromUtf8(karbules::layout::LocaleFromBin));
    // Only the parent folder is made: the last part of the path must still be free for the link.
    QVERIFY(QDir().mkpath(QFileInfo(locale).path()));
    QVERIFY(QFile::link(QStringLiteral(KARBULES_LOCALE_DIR), locale));
    FRecord = FDir->filePath(QStringLiteral("received.txt"));
    // RunNotify passes -delay, so the stored delay is zero to leave nothing to wait for.
    WriteAll(FIni, "[General]\r\nStartup delay=0\r\n");
}

// A session bus of our own: a configuration that activates no services, so
// that only what a case starts answers on it.
void TestNotify::StartBus() {
    const QString config = FDir->filePath(QStringLiteral("bus.conf"));
    WriteAll(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:tmpdir=" +
                         FDir->path().toUtf8() +
                         "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                         "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                         "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    // Without forking, the daemon stays the child that FBus can stop. It prints the address it
    // chose, the one way to learn the socket's name.
    FBus.process->start(FDBusDaemon,
                        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                         QStringLiteral("--print-address")});
    QVERIFY(FBus.process->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(FBus.process->canReadLine(), 10000);
    FBusAddress = QString::fromUtf8(FBus.process->readLine().trimmed());
    QVERIFY(!FBusAddress.isEmpty());
}

void TestNotify::StartStandIn(bool markup) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FBusAddress);
    FStandIn.process->setProcessEnvironment(env);
    QStringList arguments{FRecord};
    if (markup) arguments << QStringLiteral("markup");
    FStandIn.process->start(QStringLiteral(NOTIFICATION_STAND_IN), arguments);
    QVERIFY(FStandIn.process->waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(FStandIn.process->canReadLine(), 10000);
    QCOMPARE(FStandIn.process->readLine().trimmed(), QByteArray("ready"));
}

// Puts the text in a file, indexes it and selects it in the settings file beside the copied
// program. A line with a single "%" ends a karbule, and the text needs at least one.
void TestNotify::SelectKarbules(const QByteArray& text) {
    const QString file = FDir->filePath(QStringLiteral("sayings"));
    WriteAll(file, text);
    const auto index = karbules::CreateIndex(file.toStdString());
    QVERIFY(index.Separators > 0);
    karbules::TIniFile ini(FIni.toStdString());
    karbules::SelectKarbuleFiles(ini, {index.IndexFile});
}

// Gives the program's exit code, or -1 when it did not start, ran longer than 30 seconds or
// crashed. No normal exit code is negative, so a case expecting 0 or 1 fails on each of these.
int TestNotify::RunNotify(QByteArray* err, const QString& lang) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), FBusAddress);
    if (!lang.isEmpty()) {
        // These rank above LANG; one left over from the tester's own session would decide the
        // language instead.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LC_CTYPE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), lang);
        // The C library looks for compiled locales in this folder, where the language case puts
        // them.
        env.insert(QStringLiteral("LOCPATH"), FDir->filePath(QStringLiteral("locales")));
    }
    // No display is needed for a notification.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(env);
    // The order is fixed: -delay counts only as the first argument.
    program.start(FProgram, {QStringLiteral("-delay"), QStringLiteral("--notify")});
    if (!program.waitForFinished(30000)) {
        program.kill();
        // Waits for the killed program to be gone before its process object is destroyed.
        program.waitForFinished();
        return -1;
    }
    if (err) *err = program.readAllStandardError();
    return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

void TestNotify::shownThroughTheServiceAndTheWalkAdvances() {
    StartBus();
    StartStandIn(false);
    SelectKarbules("Well begun\nis half done\n%\nsecond\n");
    QByteArray err;
    QCOMPARE(RunNotify(&err), 0);
    QCOMPARE(err, QByteArray());
    // The whole record is compared, so a second notification would fail the case as well. A
    // timeout of -1 leaves the time on screen to the service.
    QCOMPARE(ReadAll(FRecord),
             QByteArray("app: Karbules\nreplaces: 0\nicon: karbules\n"
                        "summary: Karbules\nbody: Well begun\nis half done\n"
                        "actions: \nhints: desktop-entry=karbules\ntimeout: -1\n\n"));
    const QByteArray settings = ReadAll(FIni);
    // The walk's position is stored as the number of the karbule just shown, counted from 0.
    QVERIFY2(settings.contains("Index=0\r\n"), settings.constData());
    QCOMPARE(RunNotify(), 0);
    QVERIFY(ReadAll(FRecord).contains("body: second\n"));
}

void TestNotify::markupServiceGetsTheTextEscaped() {
    StartBus();
    StartStandIn(true);
    // A service that reads markup would show "bold" in bold and might stumble over the bare "<"
    // and "&"; escaped, the reader sees the text as it was written.
    SelectKarbules("1 < 2 & <b>bold</b>\n%\n");
    QCOMPARE(RunNotify(), 0);
    QVERIFY2(ReadAll(FRecord).contains("body: 1 &lt; 2 &amp; &lt;b&gt;bold&lt;/b&gt;\n"),
             ReadAll(FRecord).constData());
}

// A line in UTF-8 and one in Latin-1, as a favourites file may gather them.
void TestNotify::eachLineDecodedOnItsOwn() {
    StartBus();
    StartStandIn(false);
    // C3 A9 is an e with an acute accent in UTF-8, a lone E9 the same letter in Latin-1 and not
    // valid UTF-8 before a space. Both lines must arrive as UTF-8. The space also ends the hex
    // escape in the source; a letter from a to f there would be read as part of it.
    SelectKarbules("caf\xC3\xA9 in UTF-8\ncaf\xE9 in Latin-1\n%\n");
    QCOMPARE(RunNotify(), 0);
    QVERIFY2(ReadAll(FRecord).contains("body: caf\xC3\xA9 in UTF-8\ncaf\xC3\xA9 in Latin-1\n"),
             ReadAll(FRecord).constData());
}

void TestNotify::noServiceSaysSoAndKeepsTheWalk() {
    StartBus();
    SelectKarbules("first\n%\nsecond\n");
    // Read after the selection, which changes the settings file itself.
    const QByteArray before = ReadAll(FIni);
    QByteArray err;
    QCOMPARE(RunNotify(&err), 1);
    QVERIFY2(err.contains("No notification service answers on the session bus"), err.constData());
    // Byte for byte the same: a karbule nobody saw must still be the next one.
    QCOMPARE(ReadAll(FIni), before);
}

void TestNotify::noBusSaysSo() {
    // A path in the case's folder where nothing listens, so the connection itself fails, unlike a
    // bus that answers but has no service on it.
    FBusAddress = QStringLiteral("unix:path=") + FDir->filePath(QStringLiteral("no-bus"));
    SelectKarbules("first\n%\nsecond\n");
    QByteArray err;
    QCOMPARE(RunNotify(&err), 1);
    QVERIFY2(err.contains("No session bus to show a notification on"), err.constData());
}

// The notice that nothing is selected, as the window shows it: in the
// user's language, in UTF-8.
void TestNotify::nothingSelectedInTheUsersLanguage_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("bodyStart");
    QTest::newRow("English") << "C.UTF-8"
                             << "No karbule files"
                             << "There is no karbule files selected.";
    QTest::newRow("German") << "de_DE.UTF-8"
                            << "Keine Karbule-Dateien"
                            << "Es sind keine Karbule-Dateien ausgew\u00e4hlt.";
    QTest::newRow("French") << "fr_FR.UTF-8"
                            << "Aucun fichier karbule"
                            << "Aucun fichier karbule n'est s\u00e9lectionn\u00e9.";
}

void TestNotify::nothingSelectedInTheUsersLanguage() {
    QFETCH(QString, lang);
    QFETCH(QString, summary);
    QFETCH(QString, bodyStart);
    // Compiled here, so that no system locale is needed.
    const QString locales = FDir->filePath(QStringLiteral("locales"));
    // The English row uses the texts built into the program and needs no compiled locale.
    if (lang != QStringLiteral("C.UTF-8")) {
        QVERIFY(QDir().mkpath(locales));
        QProcess localedef;
        // For "de_DE.UTF-8" this compiles the source "de_DE" with the character set UTF-8. The
        // slash in the output path makes localedef write a folder there instead of adding to the
        // system's archive.
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), lang.section(u'.', 0, 0), QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), locales + u'/' + lang});
        QVERIFY(localedef.waitForFinished(60000));
        QCOMPARE(localedef.exitCode(), 0);
    }
    StartBus();
    StartStandIn(false);
    QByteArray err;
    // No karbule was selected, so the exit code is 1 although a notification went out; the notice
    // takes the place of an error line.
    QCOMPARE(RunNotify(&err, lang), 1);
    QCOMPARE(err, QByteArray());
    const QString record = QString::fromUtf8(ReadAll(FRecord));
    // Only the start of the body is compared; what follows it in the notice is free to change.
    QVERIFY2(record.contains(QStringLiteral("\nsummary: ") + summary + QStringLiteral("\nbody: ") +
                             bodyStart),
             qPrintable(record));
}

// Whole lines where they fit, an ellipsis at the end; only a first line too
// long on its own is cut.
void TestNotify::bodyCapped_data() {
    QTest::addColumn<QString>("karbule");
    QTest::addColumn<QString>("body");
    // Numbered lines filled up with dots, so that a lost or swapped line shows: two lines of width
    // 3 are "1.." and "2..".
    const auto lines = [](int count, int width) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << QString::number(i).leftJustified(width, u'.');
        return list;
    };
    const QString ellipsis = QStringLiteral("\u2026");
    QTest::newRow("short: whole") << "Well begun\nis half done"
                                  << "Well begun\nis half done";
    QTest::newRow("ten lines: whole") << lines(10, 3).join(u'\n') << lines(10, 3).join(u'\n');
    QTest::newRow("400 characters: whole") << QString(400, u'x') << QString(400, u'x');
    // The ellipsis takes a line of its own, so nine lines and the ellipsis make up the ten
    // allowed.
    QTest::newRow("eleven lines: nine, then the ellipsis")
        << lines(11, 3).join(u'\n') << lines(9, 3).join(u'\n') + u'\n' + ellipsis;
    // Three lines would take 3 * 150 + 2 = 452 characters, over the 400 allowed. Two take 301, and
    // 303 with the line break and the ellipsis.
    QTest::newRow("long lines: as many whole ones as fit")
        << lines(5, 150).join(u'\n') << lines(2, 150).join(u'\n') + u'\n' + ellipsis;
    // The ellipsis leaves room for 399 characters, and the last space among them follows the 79th
    // word. That leaves 78 * 5 + 4 = 394 characters, 395 with the ellipsis.
    QTest::newRow("one long line: cut at a space")
        << QStringLiteral("word ").repeated(1120)
        << QStringLiteral("word ").repeated(78) + QStringLiteral("word") + ellipsis;
    // Without a space to cut at, 399 characters and the ellipsis fill the cap of 400 exactly.
    QTest::newRow("one long word: cut where the cap is")
        << QString(5600, u'x') << QString(399, u'x') + ellipsis;
    // Lengths count UTF-16 units, and this character takes two. A cut at 399 would split the first
    // one, so the text ends at 398.
    QTest::newRow("never half a character")
        << QString(398, u'x') + QStringLiteral("\U0001F600").repeated(10)
        << QString(398, u'x') + ellipsis;
}

void TestNotify::bodyCapped() {
    QFETCH(QString, karbule);
    QFETCH(QString, body);
    const QString got = karbules::NotificationBody(karbule);
    QCOMPARE(got, body);
    // Both caps are checked apart from the expected text, so a row with a wrong expectation cannot
    // hide an overrun. Fewer line breaks than the maximum means at most that many lines.
    QVERIFY(got.size() <= karbules::NotificationMaxChars);
    QVERIFY(got.count(u'\n') < karbules::NotificationMaxLines);
}

// 5,600 characters ran off the screen under a notification daemon.
void TestNotify::aLongKarbuleIsCutInTheNotification() {
    StartBus();
    StartStandIn(false);
    QByteArray karbule;
    // 69 characters and a line break make 70 bytes a line, 5600 for the 80 lines. Each begins with
    // its number, which makes the cut easy to see.
    for (int i = 0; i < 80; ++i)
        karbule += QByteArray::number(i).leftJustified(69, '-') + '\n';
    QCOMPARE(karbule.size(), 5600);
    SelectKarbules(karbule + "%\nsecond\n");
    QCOMPARE(RunNotify(), 0);
    const QByteArray record = ReadAll(FRecord);
    // Skips the six characters of "body: ". The body has line breaks of its own, so it is read up
    // to the "actions" line rather than to the end of its first line.
    const qsizetype start = record.indexOf("body: ") + 6;
    const QString body =
        QString::fromUtf8(record.mid(start, record.indexOf("\nactions: ") - start));
    // Five lines without the last break are 5 * 70 - 1 = 349 characters, 351 with the line break
    // and the ellipsis. A sixth line would bring them to 419, over the cap of 400.
    QCOMPARE(body, QString::fromLatin1(karbule.left(70 * 5 - 1)) + QStringLiteral("\n\u2026"));
    // The walk moves on as for any karbule shown.
    QVERIFY(ReadAll(FIni).contains("Index=0\r\n"));
}

// A core application is enough: the waits need its event loop, but nothing here opens a window.
QTEST_GUILESS_MAIN(TestNotify)
#include "tst_notify.moc"
