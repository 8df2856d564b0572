// The window program itself on the command line: the answers it gives
// without any display, the one line and exit code 2 for a line it does not
// understand, and for a display that does not open, where Qt would abort.
#include "UnusedDisplay.h"
#include "generated/KarbulesVersion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// In the expected texts and settings: the X display no server holds.
const QString DisplayMark = QStringLiteral("DISPLAY");

} // namespace

class TestProgram : public QObject {
    Q_OBJECT

private slots:
    void init();
    void answers_data();
    void answers();

private:
    std::unique_ptr<QTemporaryDir> FDir;
    QString FProgram;
};

// A copy of the program in a folder of its own: whatever it might write
// beside itself stays there.
void TestProgram::init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    FProgram = FDir->filePath(QStringLiteral("karbules"));
    QVERIFY(QFile::copy(QStringLiteral(KARBULES_PROGRAM), FProgram));
}

void TestProgram::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    // Set in the environment, after every display variable was removed.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out"); // the start of standard output
    QTest::addColumn<QString>("err"); // all of standard error
    const QString cannotOpen = QStringLiteral(
        "karbules: cannot open display \"DISPLAY\"; karbules-cli shows karbules in a terminal\n");
    const QString version =
        QStringLiteral("karbules %1\n").arg(QLatin1String(karbules::VersionText));

    QTest::newRow("-h") << QStringList{"-h"} << QStringList{} << 0
                        << "usage: karbules [-delay] [--notify]\n"
                        << "";
    QTest::newRow("--help") << QStringList{"--help"} << QStringList{} << 0
                            << "usage: karbules [-delay] [--notify]\n"
                            << "";
    QTest::newRow("-v") << QStringList{"-v"} << QStringList{} << 0 << version << "";
    QTest::newRow("--version after another option")
        << QStringList{"--notify", "--version"} << QStringList{} << 0 << version << "";
    QTest::newRow("unknown option")
        << QStringList{"--bogus", "--version"} << QStringList{} << 2 << ""
        << "karbules: Unknown option 'bogus'. karbules --help lists "
           "the options.\n";
    QTest::newRow("-delay not first")
        << QStringList{"--notify", "-delay"} << QStringList{} << 2 << ""
        << "karbules: -delay counts only as the first argument. karbules --help lists the "
           "options.\n";
    QTest::newRow("no display at all")
        << QStringList{} << QStringList{} << 2 << ""
        << "karbules: no display to open a window on; karbules-cli shows karbules in a "
           "terminal\n";
    QTest::newRow("X display without a server")
        << QStringList{} << QStringList{"DISPLAY=DISPLAY"} << 2 << "" << cannotOpen;
    QTest::newRow("the same at login")
        << QStringList{"-delay"} << QStringList{"DISPLAY=DISPLAY"} << 2 << "" << cannotOpen;
    QTest::newRow("Wayland display without a compositor")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=gone-0"} << 2
        << ""
        << "karbules: cannot open Wayland display \"gone-0\"; karbules-cli shows karbules in a "
           "terminal\n";
}

void TestProgram::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const QString display = UnusedXDisplay();
    QVERIFY(!display.isEmpty());
    err.replace(DisplayMark, display);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    for (const QString& setting : environment) {
        const QString value = setting.section(u'=', 1).replace(DisplayMark, display);
        env.insert(setting.section(u'=', 0, 0), value);
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(FProgram, arguments);
    QVERIFY(program.waitForFinished(30000));
    // An abort inside Qt ends the program by a signal.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    const QString gotOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString gotErr = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(gotErr, err);
    QCOMPARE(program.exitCode(), code);
    if (out.isEmpty())
        QVERIFY2(gotOut.isEmpty(), qPrintable(gotOut));
    else
        QVERIFY2(gotOut.startsWith(out), qPrintable(gotOut));
    if (out.startsWith(QStringLiteral("usage:"))) {
        // The help names "-delay" and the settings file this copy uses.
        QVERIFY2(gotOut.contains(QStringLiteral("  -delay ")), qPrintable(gotOut));
        const QString settings =
            QDir(FDir->path()).canonicalPath() + QStringLiteral("/Karbules.ini");
        QVERIFY2(gotOut.endsWith(QStringLiteral("settings file: ") + settings + u'\n'),
                 qPrintable(gotOut));
    }
    // Nothing that failed or only answered left a file behind.
    QCOMPARE(QDir(FDir->path()).entryList(QDir::Files), QStringList{QStringLiteral("karbules")});
}

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
