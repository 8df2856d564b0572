// The window program and its one-window lock in the two cases where a start
// used to wait for ever with no window and no word: a lock that another user
// made first in the shared temporary folder, when the session names no
// runtime folder, and a lock held by a start that was then stopped. And an
// end signal that comes while the window waits for a settings lock that a
// stopped program holds.
#include "ScopedVariable.h"
#include "app/SingleInstance.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "store/IniFile.h"
#include "store/SettingsLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A child process of the test, ended when it goes out of scope, stopped or not.
struct TChild {
    QProcess Process;
    ~TChild() {
        if (Process.state() == QProcess::NotRunning) return;
        Process.kill();
        Process.waitForFinished(5000);
    }
};

QString LockPathOf(const TSingleInstance& instance) {
    QString path = instance.ServerName();
    path.replace(QStringLiteral(".socket"), QStringLiteral(".lock"));
    return path;
}

// Holds the lock at path, as the user nobody when the test runs as root (an
// ordinary user cannot become another; a holder of the user's own blocks a
// start that looks there all the same).
void StartHolder(TChild& holder, const QString& path, bool asOtherUser) {
    if (asOtherUser && ::geteuid() == 0)
        holder.Process.start(QStringLiteral("setpriv"),
                             {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                              QStringLiteral("--clear-groups"), QStringLiteral(LOCK_HOLDER), path});
    else
        holder.Process.start(QStringLiteral(LOCK_HOLDER), {path});
    QVERIFY(holder.Process.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(holder.Process.canReadLine(), 10000);
    QCOMPARE(holder.Process.readLine(), QByteArray("held\n"));
}

} // namespace

class TestSingleInstanceProgram : public QObject {
    Q_OBJECT

private slots:
    void init();
    void aLockPlantedInTheSharedTemporaryFolderIsNotWaitedFor();
    void aStoppedHolderOfTheLockIsWaitedForABoundedTime();
    void anEndSignalDuringASettingsLockWaitEndsTheProgram_data();
    void anEndSignalDuringASettingsLockWaitEndsTheProgram();

private:
    QString SettingsFile() const { return FDir->filePath(QStringLiteral("Karbules.ini")); }
    void StartProgram(TChild& program, const QProcessEnvironment& env);

    std::unique_ptr<QTemporaryDir> FDir;
    QString FProgram;
};

// A copy of the program with its own settings file and one selected
// karbule file, so that the window opens without asking anything.
void TestSingleInstanceProgram::init() {
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    // Canonical, as the program names its settings file.
    FProgram = QFileInfo(FDir->path()).canonicalFilePath() + QStringLiteral("/karbules");
    QVERIFY(QFile::copy(QStringLiteral(KARBULES_PROGRAM), FProgram));
    QFile sayings(FDir->filePath(QStringLiteral("sayings")));
    QVERIFY(sayings.open(QIODevice::WriteOnly));
    sayings.write("first\n%\nsecond\n");
    sayings.close();
    const auto index = karbules::CreateIndex(sayings.fileName().toStdString());
    karbules::TIniFile ini(SettingsFile().toStdString());
    karbules::SelectKarbuleFiles(ini, {index.IndexFile});
}

void TestSingleInstanceProgram::StartProgram(TChild& program, const QProcessEnvironment& env) {
    program.Process.setProcessEnvironment(env);
    program.Process.start(FProgram, {});
    QVERIFY(program.Process.waitForStarted(5000));
}

QProcessEnvironment WindowEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_SESSION_TYPE",
                             "XDG_ACTIVATION_TOKEN"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void TestSingleInstanceProgram::aLockPlantedInTheSharedTemporaryFolderIsNotWaitedFor() {
    // A folder everyone may write in, as /tmp is.
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
    const TVariable noRuntime("XDG_RUNTIME_DIR", {}, false);
    const TVariable temp("TMPDIR", QFile::encodeName(shared.path()));
    TSingleInstance probe(QFileInfo(SettingsFile()).canonicalFilePath());
    QVERIFY2(!probe.ServerName().isEmpty(), qPrintable(probe.Problem()));

    // Another user makes the lock first where a start could look for it.
    TChild other;
    StartHolder(other, shared.filePath(QFileInfo(LockPathOf(probe)).fileName()), true);

    QProcessEnvironment env = WindowEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), shared.path());
    TChild program;
    StartProgram(program, env);
    QTRY_VERIFY_WITH_TIMEOUT(probe.IsRunning(), 15000);

    // The lock and the socket live in a folder of the user's own, mode 0700.
    const QString folder = QFileInfo(probe.ServerName()).path();
    QVERIFY2(!folder.startsWith(shared.path()), qPrintable(folder));
    struct stat info {};
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_uid, ::geteuid());
    QCOMPARE(info.st_mode & 0777, 0700u);
    QVERIFY(!program.Process.readAllStandardError().contains("lock"));
}

void TestSingleInstanceProgram::aStoppedHolderOfTheLockIsWaitedForABoundedTime() {
    TSingleInstance probe(QFileInfo(SettingsFile()).canonicalFilePath());
    QVERIFY2(!probe.ServerName().isEmpty(), qPrintable(probe.Problem()));
    TChild stopped;
    StartHolder(stopped, LockPathOf(probe), false);
    QCOMPARE(::kill(static_cast<pid_t>(stopped.Process.processId()), SIGSTOP), 0);

    TChild program;
    StartProgram(program, WindowEnvironment());
    QTRY_VERIFY_WITH_TIMEOUT(probe.IsRunning(), 15000);
    QByteArray err;
    QTRY_VERIFY_WITH_TIMEOUT(
        (err += program.Process.readAllStandardError()).contains("(it may be stopped)"), 5000);
    QVERIFY2(err.contains(LockPathOf(probe).toLocal8Bit()), err.constData());

    // A later start, after the same bounded wait, hands over to that window.
    QProcess later;
    later.setProcessEnvironment(WindowEnvironment());
    later.start(FProgram, {});
    QVERIFY(later.waitForFinished(15000));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 0);
    QVERIFY(program.Process.state() == QProcess::Running);
}

void TestSingleInstanceProgram::anEndSignalDuringASettingsLockWaitEndsTheProgram_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// The first pick waits for the settings lock, as Space does; the signal
// must end that wait and the program, with no second wait and no box.
void TestSingleInstanceProgram::anEndSignalDuringASettingsLockWaitEndsTheProgram() {
    QFETCH(int, signal);
    TChild stopped;
    StartHolder(
        stopped,
        QString::fromStdString(karbules::TSettingsLock::LockFileOf(SettingsFile().toStdString())),
        false);
    QCOMPARE(::kill(static_cast<pid_t>(stopped.Process.processId()), SIGSTOP), 0);

    TSingleInstance probe(QFileInfo(SettingsFile()).canonicalFilePath());
    TChild program;
    StartProgram(program, WindowEnvironment());
    // Running means the window is being made, and its first pick waits.
    QTRY_VERIFY_WITH_TIMEOUT(probe.IsRunning(), 15000);
    QTest::qWait(500);
    QCOMPARE(program.Process.state(), QProcess::Running);
    QElapsedTimer sinceSignal;
    sinceSignal.start();
    QCOMPARE(::kill(static_cast<pid_t>(program.Process.processId()), signal), 0);
    const bool ended = program.Process.waitForFinished(1000);
    const qint64 took = sinceSignal.elapsed();
    QVERIFY2(ended, "still running a second after the signal");
    QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    QCOMPARE(program.Process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.Process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstanceProgram)
#include "tst_single_instance_program.moc"
