/*
 * Tests the desktop entry that starts the program with the session, from the escaping of its
 * command line up to the file on disk. The text functions are checked first on their own; the
 * later tests then use AutostartEntryText as the expected content of the files written. Files go
 * into temporary folders, and the tests that depend on the user's folders override HOME or
 * XDG_CONFIG_HOME before the path is asked for. Failures are provoked on purpose, by a file in the
 * place of a folder and by a child process without root's rights.
 */
#include "ScopedVariable.h"
#include "platform/AutostartEntry.h"
#include "platform/QtDesktop.h"
#include "text/KarbuleError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

using namespace karbules;

namespace {

// A file that cannot be opened gives an empty array, so a missing entry fails the comparison with
// the expected text instead of needing a check of its own.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// A short or failed write gives false, since write returns the count written or -1. The file is
// closed as the function returns, so the bytes are there for the caller's next step.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data is no
// test: it fills the table from which the slot of the same name is run once for each row.
class TestAutostartEntry : public QObject {
    Q_OBJECT

private slots:
    void execValue_data();
    void execValue();
    void entryText_data();
    void entryText();
    void entryIsValid();
    void entryPath_data();
    void entryPath();
    void writeCreatesFolderAndReplaces();
    void writeRefusedThrows();
    void removeDeletesAndToleratesMissing_data();
    void removeDeletesAndToleratesMissing();
    void removeRefusedThrows();
    void desktopUsesConfigHome();
};

// The expected values are raw strings, so each backslash counts as written. Two layers of escaping
// meet in Exec: the quoting of the argument, then the escaping of the whole value as a string in
// the entry.
void TestAutostartEntry::execValue_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("exec");

    QTest::newRow("plain") << "/usr/bin/karbules"
                           << R"("/usr/bin/karbules" -delay)";
    QTest::newRow("blanks") << "/opt/my apps/karbules"
                            << R"("/opt/my apps/karbules" -delay)";
    // The quoting turns the quote into \" and the string layer doubles that backslash, which gives
    // \\" in the file.
    QTest::newRow("quote") << R"(/opt/a"b/karbules)"
                           << R"("/opt/a\\"b/karbules" -delay)";
    QTest::newRow("dollar") << "/opt/$HOME/karbules"
                            << R"("/opt/\\$HOME/karbules" -delay)";
    QTest::newRow("backtick") << "/opt/a`b/karbules"
                              << R"("/opt/a\\`b/karbules" -delay)";
    // One backslash becomes two by the quoting and four by the string layer.
    QTest::newRow("backslash") << R"(/opt/a\b/karbules)"
                               << R"("/opt/a\\\\b/karbules" -delay)";
    // A single percent sign would begin a field code in Exec, so it is doubled; backslashes play
    // no part in it.
    QTest::newRow("percent") << "/opt/100%/karbules"
                             << R"("/opt/100%%/karbules" -delay)";
    // The path holds a real line break, while the raw string expects a backslash and the letter n.
    // Only the string layer acts on it, hence one backslash; left as it is, the break would cut
    // the Exec line in two.
    QTest::newRow("line break stays on the line") << "/opt/a\nb/karbules"
                                                  << R"("/opt/a\nb/karbules" -delay)";
}

void TestAutostartEntry::execValue() {
    QFETCH(QString, executable);
    QFETCH(QString, exec);
    QCOMPARE(AutostartExecValue(executable), exec);
    // "-delay" stays the first argument.
    QCOMPARE(AutostartExecValue(executable, true), exec + QStringLiteral(" --notify"));
}

// TryExec holds a bare path, not a command line, so only the string layer applies: no quotes, no
// doubled percent sign, and a backslash becomes two where Exec needs four.
void TestAutostartEntry::entryText_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("tryExec");
    QTest::addColumn<QString>("exec");

    QTest::newRow("blanks") << "/opt/my apps/karbules"
                            << "TryExec=/opt/my apps/karbules"
                            << R"(Exec="/opt/my apps/karbules" -delay)";
    QTest::newRow("backslash") << R"(/opt/a\b/karbules)"
                               << R"(TryExec=/opt/a\\b/karbules)"
                               << R"(Exec="/opt/a\\\\b/karbules" -delay)";
    QTest::newRow("percent and quote") << R"(/opt/100% "x"/karbules)"
                                       << R"(TryExec=/opt/100% "x"/karbules)"
                                       << R"(Exec="/opt/100%% \\"x\\"/karbules" -delay)";
}

void TestAutostartEntry::entryText() {
    QFETCH(QString, executable);
    QFETCH(QString, tryExec);
    QFETCH(QString, exec);
    const QStringList lines = AutostartEntryText(executable).split(QLatin1Char('\n'));
    // The group header has to come first; the keys below may stand in any order, as each is looked
    // for as a whole line.
    QCOMPARE(lines.first(), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    QVERIFY(lines.contains(QStringLiteral("Name=Karbules")));
    QVERIFY(lines.contains(QStringLiteral("Icon=karbules")));
    QVERIFY(lines.contains(QStringLiteral("X-GNOME-Autostart-enabled=true")));
    // Once the program is gone, the desktop starts nothing.
    QVERIFY2(lines.contains(tryExec), qPrintable(lines.join(u'|')));
    QVERIFY2(lines.contains(exec), qPrintable(lines.join(u'|')));
    QCOMPARE(lines.last(), QString()); // the last line ends with a line break
}

// The desktop's own validator takes the entry with every key it holds.
void TestAutostartEntry::entryIsValid() {
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString entry = dir.filePath(QStringLiteral("karbules.desktop"));
    // A path with a blank and the notify argument puts the quoting and both arguments before the
    // validator.
    WriteAutostartEntry(entry, QStringLiteral("/opt/my apps/karbules"), true);
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    // False comes back after ten seconds and also when the validator could not be started.
    QVERIFY(validate.waitForFinished(10000));
    // The output is compared before the exit code, so a failure shows what the validator said. It
    // must be empty: a mere warning fails the test too.
    QCOMPARE(
        QString::fromLocal8Bit(validate.readAllStandardOutput() + validate.readAllStandardError()),
        QString());
    QCOMPARE(validate.exitCode(), 0);
}

// HOME in an expected path stands for the temporary home folder, whose name is known only when the
// test runs.
void TestAutostartEntry::entryPath_data() {
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expected");

    QTest::newRow("absolute config home") << true << "/srv/cfg"
                                          << "/srv/cfg/autostart/karbules.desktop";
    QTest::newRow("unset") << false << QString() << "HOME/.config/autostart/karbules.desktop";
    // Differs from the row above only in set: here the variable exists with an empty value.
    QTest::newRow("empty") << true << QString() << "HOME/.config/autostart/karbules.desktop";
    QTest::newRow("relative is ignored") << true << "cfg"
                                         << "HOME/.config/autostart/karbules.desktop";
}

void TestAutostartEntry::entryPath() {
    QFETCH(bool, set);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    TVariable homeOverride("HOME", QFile::encodeName(home.path()));
    TVariable configOverride("XDG_CONFIG_HOME", configHome.toUtf8(), set);
    expected.replace(QStringLiteral("HOME"), home.path());
    QCOMPARE(AutostartEntryPath(), expected);
}

// Neither "new" nor "autostart" exists yet, so the first write has to create both levels.
void TestAutostartEntry::writeCreatesFolderAndReplaces() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString entry = dir.path() + QStringLiteral("/new/autostart/karbules.desktop");

    WriteAutostartEntry(entry, QStringLiteral("/usr/bin/karbules"));
    QCOMPARE(ReadAll(entry), AutostartEntryText(QStringLiteral("/usr/bin/karbules")).toUtf8());

    WriteAutostartEntry(entry, QStringLiteral("/opt/other/karbules"));
    // The whole file is compared, so anything left of the first entry would show.
    QCOMPARE(ReadAll(entry), AutostartEntryText(QStringLiteral("/opt/other/karbules")).toUtf8());
    // Nothing but the entry is left in the folder: the temporary file is gone.
    QCOMPARE(QDir(dir.path() + QStringLiteral("/new/autostart")).entryList(QDir::Files),
             QStringList{QStringLiteral("karbules.desktop")});
}

// A regular file stands where a folder is needed, which stops even root, unlike a folder with its
// rights taken away.
void TestAutostartEntry::writeRefusedThrows() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString blocker = dir.path() + QStringLiteral("/config");
    QVERIFY(WriteAll(blocker, "a file where the folder should be"));
    const QString entry = blocker + QStringLiteral("/autostart/karbules.desktop");
    try {
        WriteAutostartEntry(entry, QStringLiteral("/usr/bin/karbules"));
        QFAIL("the write under a regular file succeeded");
    } catch (const EKarbuleError& error) {
        const QString message = QString::fromLocal8Bit(error.what());
        // The message must name the entry itself, not just the folder that could not be made, and
        // give the system's reason.
        QVERIFY2(message.contains(entry), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Not a directory")), qPrintable(message));
    }
    QCOMPARE(ReadAll(blocker), QByteArray("a file where the folder should be"));
}

// An entry that is not there counts as removed, whether the file, its folder or a real folder
// above it is missing.
void TestAutostartEntry::removeDeletesAndToleratesMissing_data() {
    QTest::addColumn<QString>("relativeEntry");
    QTest::addColumn<bool>("exists");

    QTest::newRow("existing entry") << "autostart/karbules.desktop" << true;
    QTest::newRow("missing entry") << "autostart/karbules.desktop" << false;
    QTest::newRow("missing folder") << "nowhere/autostart/karbules.desktop" << false;
    QTest::newRow("parent is a file") << "plain-file/karbules.desktop" << false;
}

void TestAutostartEntry::removeDeletesAndToleratesMissing() {
    QFETCH(QString, relativeEntry);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("autostart")));
    QVERIFY(WriteAll(dir.filePath(QStringLiteral("plain-file")), "x"));
    const QString entry = dir.filePath(relativeEntry);
    if (exists) QVERIFY(WriteAll(entry, "[Desktop Entry]\n"));

    // Called without a try block, since no row expects an error: an exception would fail the test.
    RemoveAutostartEntry(entry);
    QVERIFY(!QFile::exists(entry));
    // In the last row this file is the entry's parent, and it must survive the removal.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("plain-file"))));
}

void TestAutostartEntry::removeRefusedThrows() {
    if (::geteuid() != 0) QSKIP("needs root to drop to the user nobody");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString entry = dir.filePath(QStringLiteral("karbules.desktop"));
    QVERIFY(WriteAll(entry, "[Desktop Entry]\n"));
    // Encoded as the file system has it, because the child searches the bytes of what() and not a
    // QString.
    const QByteArray localEntry = QFile::encodeName(entry);

    // Root may delete anything; the user nobody may not touch root's folder.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    // The child reports only through its exit status. It leaves by _exit, which runs no
    // destructors, so it neither deletes the temporary folder nor carries on as a second test run.
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        try {
            RemoveAutostartEntry(entry);
        } catch (const EKarbuleError& error) {
            const bool named =
                std::string(error.what()).find(localEntry.constData()) != std::string::npos;
            ::_exit(named ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // The exit status has a meaning only if the child ended by itself; a child killed by a signal
    // stops the test here.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0); // 1: no error; 2: the path was not named; 3: no drop
    QVERIFY(QFile::exists(entry));
}

// Runs the same write and removal through TQtDesktop, which is given no path and must find the
// entry by XDG_CONFIG_HOME.
void TestAutostartEntry::desktopUsesConfigHome() {
    QTemporaryDir config;
    QVERIFY(config.isValid());
    TVariable configOverride("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString entry = config.path() + QStringLiteral("/autostart/karbules.desktop");
    TQtDesktop desktop;

    desktop.WriteAutostart(QStringLiteral("/opt/my apps/karbules"), true);
    QCOMPARE(ReadAll(entry),
             AutostartEntryText(QStringLiteral("/opt/my apps/karbules"), true).toUtf8());
    // Spelled out in full, since the comparison above takes its expected text from
    // AutostartEntryText and would not notice an argument missing from both.
    QVERIFY(ReadAll(entry).contains("Exec=\"/opt/my apps/karbules\" -delay --notify\n"));
    desktop.WriteAutostart(QStringLiteral("/opt/my apps/karbules"), false);
    // Writing again with false must take --notify out of the existing entry.
    QCOMPARE(ReadAll(entry), AutostartEntryText(QStringLiteral("/opt/my apps/karbules")).toUtf8());
    desktop.RemoveAutostart();
    QVERIFY(!QFile::exists(entry));
    desktop.RemoveAutostart(); // a second removal finds nothing and is no error
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAutostartEntry)
#include "tst_autostartentry.moc"
