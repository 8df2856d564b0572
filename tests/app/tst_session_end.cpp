// The end of the session: each of the three signals ends the event loop, a
// dialog that runs before the loop is closed, and without a signal nothing
// happens.
#include "app/SessionEnd.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <csignal>

class TestSessionEnd : public QObject {
    Q_OBJECT

private slots:
    void signalEndsTheLoop_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void signalEndsTheLoop() {
        QFETCH(int, signal);
        karbules::TSessionEnd sessionEnd;
        int ended = 0;
        connect(&sessionEnd, &karbules::TSessionEnd::EndRequested, this, [&] { ++ended; });
        // A watchdog, should the signal not reach the loop.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(3); });
        QTimer::singleShot(0, qApp, [signal] { std::raise(signal); });
        QCOMPARE(qApp->exec(), 0);
        QVERIFY(sessionEnd.Requested());
        QCOMPARE(ended, 1);
    }

    void dialogBeforeTheLoopIsClosed() {
        karbules::TSessionEnd sessionEnd;
        QDialog dialog;
        QTimer::singleShot(5000, &dialog, [&] { dialog.done(3); });
        QTimer::singleShot(0, &dialog, [] { std::raise(SIGTERM); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(sessionEnd.Requested());
    }

    void dialogInsideTheLoopEndsWithIt() {
        // The Options dialog, say, open when the session ends: both its loop
        // and the main loop end, so the entry routine gets to write.
        karbules::TSessionEnd sessionEnd;
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(3); });
        int dialogResult = -1;
        QTimer::singleShot(0, qApp, [&] {
            QDialog dialog;
            QTimer::singleShot(0, &dialog, [] { std::raise(SIGTERM); });
            dialogResult = dialog.exec();
        });
        QCOMPARE(qApp->exec(), 0);
        QCOMPARE(dialogResult, int(QDialog::Rejected));
        QVERIFY(sessionEnd.Requested());
    }

    void previousHandlingComesBack() {
        struct sigaction before = {};
        ::sigaction(SIGTERM, nullptr, &before);
        {
            karbules::TSessionEnd sessionEnd;
            QVERIFY(!sessionEnd.Requested());
        }
        struct sigaction after = {};
        ::sigaction(SIGTERM, nullptr, &after);
        QVERIFY(after.sa_handler == before.sa_handler);
    }
};

QTEST_MAIN(TestSessionEnd)
#include "tst_session_end.moc"
