// One window per user and settings file: a later start hands over to the
// running one, which comes to the front; a start at log-in ends quietly.

#include "SingleInstance.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void handOver_data() {
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<int>("shows");
        QTest::newRow("a plain start brings the window forward") << false << 1;
        QTest::newRow("a start at log-in ends quietly") << true << 0;
    }

    void handOver() {
        QFETCH(bool, quiet);
        QFETCH(int, shows);
        int shown = 0;
        TSingleInstance first(QStringLiteral("/opt/karbules/Karbules.ini"));
        QVERIFY(!first.HandOverToRunning(false, [&shown] { ++shown; }));

        TSingleInstance second(QStringLiteral("/opt/karbules/Karbules.ini"));
        QVERIFY(second.IsRunning());
        QVERIFY(second.HandOverToRunning(quiet, [] { QFAIL("the second copy listens"); }));
        QTest::qWait(200);
        QTRY_COMPARE(shown, shows);

        // Another settings file is another program: it gets its own window.
        TSingleInstance other(QStringLiteral("/home/me/Karbules.ini"));
        QVERIFY(!other.IsRunning());
        QVERIFY(!other.HandOverToRunning(false, [] {}));
    }

    void aSocketLeftByAnEndedCopyIsTakenOver() {
        QString left;
        {
            TSingleInstance ended(QStringLiteral("/srv/Karbules.ini"));
            QVERIFY(!ended.HandOverToRunning(false, [] {}));
            left = ended.ServerName();
        }
        // As a killed copy leaves it: the socket file without a listener.
        QFile(left).open(QIODevice::WriteOnly);
        TSingleInstance next(QStringLiteral("/srv/Karbules.ini"));
        QVERIFY(!next.IsRunning());
        QVERIFY(!next.HandOverToRunning(false, [] {}));
        TSingleInstance later(QStringLiteral("/srv/Karbules.ini"));
        QVERIFY(later.HandOverToRunning(true, [] {}));
    }

    void theWindowComesOutOfItsMinimisedState() {
        QWidget window;
        window.show();
        window.setWindowState(Qt::WindowMinimized);
        BringToFront(window);
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
