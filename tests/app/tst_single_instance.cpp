// One window per user and settings file: a later start hands over to the
// running one, which comes to the front; a start at log-in ends quietly.
// The lock and the socket live only in a folder of the user's own.

#include "ScopedVariable.h"
#include "app/BringToFront.h"
#include "app/SingleInstance.h"
#include "platform/ScriptedDesktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link answers for itself and not for its target: a link to a folder fails
// S_ISDIR here. When lstat fails, as for a path that does not exist, the result is 0, which
// matches no file type and no expected permission, so the caller's check fails instead of reading
// an unset struct.
mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

// Plays several starts of the program inside one process, with one TSingleInstance for each start
// and the settings path as what ties them together. The object whose HandOverToRunning returns
// false has become the running copy and keeps its callback; a later object with the same path gets
// true and is done. Destroying an object frees its place, so the rows can reuse a path. The tests
// that point XDG_RUNTIME_DIR elsewhere do so before they construct the instance, because the
// folder is settled from the environment.
class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void handOver_data() {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<int>("shows");
        QTest::newRow("a plain start brings the window forward") << false << QByteArray() << 1;
        QTest::newRow("with the desktop's activation token")
            << false << QByteArray("karbules-token-7") << 1;
        QTest::newRow("a start at log-in ends quietly") << true << QByteArray() << 0;
    }

    void handOver() {
        QFETCH(bool, quiet);
        QFETCH(QByteArray, token);
        QFETCH(int, shows);
        int shown = 0;
        // A start value that no row expects: a callback that ran without a token leaves an empty
        // string, which differs from one that never ran.
        QString tokenShown = QStringLiteral("none");
        TSingleInstance first(QStringLiteral("/opt/karbules/Karbules.ini"));
        QVERIFY(!first.HandOverToRunning(false, [&](const QString& given) {
            ++shown;
            tokenShown = given;
        }));
        QCOMPARE(first.Problem(), QString());

        // Set after the first instance is listening and before the second exists, so the token can
        // only reach the callback by way of the second start. An empty token passes false as the
        // last argument, for the row without the variable.
        const TVariable activation("XDG_ACTIVATION_TOKEN", token, !token.isEmpty());
        TSingleInstance second(QStringLiteral("/opt/karbules/Karbules.ini"));
        QVERIFY(second.IsRunning());
        QVERIFY(second.HandOverToRunning(quiet,
                                         [](const QString&) { QFAIL("the second copy listens"); }));
        // Both ends live in this thread, so the event loop must run for the message to arrive. The
        // fixed wait matters for the quiet row: it expects 0 calls, which QTRY_COMPARE alone would
        // accept at once, before an unwanted call could come in.
        QTest::qWait(200);
        QTRY_COMPARE(shown, shows);
        if (shows > 0) QCOMPARE(tokenShown, QString::fromLatin1(token));

        // Another settings file is another program: it gets its own window.
        TSingleInstance other(QStringLiteral("/home/me/Karbules.ini"));
        QVERIFY(!other.IsRunning());
        QVERIFY(!other.HandOverToRunning(false, [](const QString&) {}));
    }

    void aSocketLeftByAnEndedCopyIsTakenOver() {
        QString left;
        {
            // The inner scope ends this copy and gives up its lock, while its socket path is kept
            // for the file created below.
            TSingleInstance ended(QStringLiteral("/srv/Karbules.ini"));
            QVERIFY(!ended.HandOverToRunning(false, [](const QString&) {}));
            left = ended.ServerName();
        }
        // As a killed copy leaves it: the socket file without a listener.
        QFile(left).open(QIODevice::WriteOnly);
        TSingleInstance next(QStringLiteral("/srv/Karbules.ini"));
        // A file at the socket path does not by itself count as a running copy.
        QVERIFY(!next.IsRunning());
        QVERIFY(!next.HandOverToRunning(false, [](const QString&) {}));
        TSingleInstance later(QStringLiteral("/srv/Karbules.ini"));
        // Proves that the takeover was complete: the next start finds a running copy again, and a
        // quiet one also gets true.
        QVERIFY(later.HandOverToRunning(true, [](const QString&) {}));
    }

    // The runtime folder the session names, else the cache: never the
    // shared temporary folder, and always a folder only the user enters.
    void theFolderIsTheUsersOwn_data() {
        QTest::addColumn<bool>("runtimeSet");
        QTest::addColumn<QString>("under");
        QTest::newRow("runtime folder set") << true << "runtime";
        QTest::newRow("no runtime folder: the cache") << false << "cache";
    }

    void theFolderIsTheUsersOwn() {
        QFETCH(bool, runtimeSet);
        QFETCH(QString, under);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // None of the three folders exists yet, so the instance has to create the one it picks,
        // parents included. The temporary folder around them was made before TMPDIR is changed,
        // and so is not affected by it.
        const TVariable runtime("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath("runtime")),
                                runtimeSet);
        const TVariable cache("XDG_CACHE_HOME", QFile::encodeName(dir.filePath("cache")));
        const TVariable temp("TMPDIR", QFile::encodeName(dir.filePath("tmp")));
        TSingleInstance instance(QStringLiteral("/opt/karbules/Karbules.ini"));
        const QString folder = dir.filePath(under) + QStringLiteral("/karbules-instance");
        QCOMPARE(QFileInfo(instance.ServerName()).path(), folder);
        QVERIFY(S_ISDIR(ModeOf(folder)));
        // The mask drops the file type bits: a folder with st_mode 040700 gives 0700.
        QCOMPARE(ModeOf(folder) & 0777, 0700u);
        QVERIFY(!instance.HandOverToRunning(false, [](const QString&) {}));
        // An instance that holds the lock itself is also reported as running.
        QVERIFY(instance.IsRunning());
        // The test never creates this folder, so its mere existence would show that something went
        // to the shared temporary place.
        QVERIFY(!QDir(dir.filePath("tmp")).exists());
    }

    // A folder that others may enter or change, or a link in its place: no
    // lock is taken, nothing listens, and the reason names the folder.
    void aFolderOthersCouldUseIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("open to other users") << "open"
                                             << "is open to other users (mode 0755)";
        QTest::newRow("a link to a folder") << "link"
                                            << "is not a folder";
        QTest::newRow("another user's") << "other"
                                        << "belongs to another user";
    }

    void aFolderOthersCouldUseIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QString folder = runtime.filePath(QStringLiteral("karbules-instance"));
        const QByteArray local = QFile::encodeName(folder);
        if (kind == QLatin1String("link")) {
            QVERIFY(QDir(runtime.path()).mkdir(QStringLiteral("elsewhere")));
            // The target is made private on purpose, so that the link itself is the one thing left
            // to object to. An explicit chmod does not depend on the umask.
            QVERIFY(::chmod(QFile::encodeName(runtime.filePath("elsewhere")).constData(), 0700) ==
                    0);
            QVERIFY(QFile::link(runtime.filePath("elsewhere"), folder));
        } else {
            QVERIFY(::mkdir(local.constData(), 0700) == 0);
            // Done by chmod, since the mode given to mkdir is cut by the umask: with 077, a
            // request for 0755 would end as 0700 and the row would test nothing.
            if (kind == QLatin1String("open")) QVERIFY(::chmod(local.constData(), 0755) == 0);
            if (kind == QLatin1String("other")) {
                // Only root may give a folder away. The mode stays 0700, so the owner is the sole
                // difference in this row.
                if (::geteuid() != 0) QSKIP("needs root to give a folder to the user nobody");
                const passwd* nobody = ::getpwnam("nobody");
                QVERIFY(nobody);
                QVERIFY(::chown(local.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
            }
        }
        const TVariable runtimeFolder("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        TSingleInstance instance(QStringLiteral("/opt/karbules/Karbules.ini"));
        QVERIFY2(instance.Problem().contains(folder + QLatin1Char(' ') + reason),
                 qPrintable(instance.Problem()));
        QVERIFY(instance.ServerName().isEmpty());
        QVERIFY(!instance.IsRunning());
        // False here does not mean that the lock was taken, as IsRunning above stays false: the
        // start is told to carry on alone, with no callback served.
        QVERIFY(!instance.HandOverToRunning(false, [](const QString&) {}));
        // For the link row this lists the target, so it also shows that nothing was written
        // through the link.
        QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }

    // Where the desktop brings windows back (X11), and where it does not
    // (Wayland: the window is mapped afresh); the real compositor's side is
    // the Wayland test's.
    void theWindowComesOutOfItsMinimisedState_data() {
        QTest::addColumn<bool>("restores");
        QTest::newRow("the desktop restores windows") << true;
        QTest::newRow("only a window mapped afresh comes back") << false;
    }

    void theWindowComesOutOfItsMinimisedState() {
        QFETCH(bool, restores);
        karbules::TScriptedDesktop desktop;
        desktop.RestoresWindows = restores;
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setWindowState(Qt::WindowMinimized);
        BringToFront(window, desktop);
        // A minimised window still counts as visible, so this catches a window that was hidden to
        // be mapped afresh and not shown again.
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    }
};

// Creates the QApplication that the QWidget test needs and whose event loop serves the sockets in
// handOver.
QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
