// When the program waits before it starts: only for an exact "-delay" as the
// first argument, never for a negative stored delay, and at most ten minutes.

#include "app/StartupDelay.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks the three steps that lead to the wait, without ever waiting: ArgumentsOf drops the
// program name, StoredStartupDelay reads the delay from the settings file, and StartupWait turns
// both into milliseconds. The limits belong to the last step alone: a stored -300 is read back as
// -300, and StartupWait makes 0 of a negative delay.
class TestStartupDelay : public QObject {
    Q_OBJECT

private slots:
    void wait_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << QStringList{"-delay"} << 5000 << 5000;
        QTest::newRow("exact, more after it") << QStringList{"-delay", "x"} << 250 << 250;
        QTest::newRow("capitals") << QStringList{"-Delay"} << 5000 << 0;
        QTest::newRow("slash") << QStringList{"/delay"} << 5000 << 0;
        QTest::newRow("second argument") << QStringList{"x", "-delay"} << 5000 << 0;
        // The whole argument must match, so a single blank after it already means no wait.
        QTest::newRow("trailing blank") << QStringList{"-delay "} << 5000 << 0;
        QTest::newRow("no arguments") << QStringList{} << 5000 << 0;
        QTest::newRow("zero delay") << QStringList{"-delay"} << 0 << 0;
        QTest::newRow("negative delay") << QStringList{"-delay"} << -20 << 0;
        // At most ten minutes: a start at login must not wait for days.
        QTest::newRow("ten minutes") << QStringList{"-delay"} << 600000 << 600000;
        // One millisecond over the limit is cut to the limit, not refused. The largest int, nearly
        // 25 days, ends at the same 600000.
        QTest::newRow("past ten minutes") << QStringList{"-delay"} << 600001 << 600000;
        QTest::newRow("largest") << QStringList{"-delay"} << 2147483647 << 600000;
    }

    void wait() {
        QFETCH(QStringList, arguments);
        QFETCH(int, delay);
        QFETCH(int, expected);
        std::vector<std::string> args;
        for (const QString& argument : arguments)
            args.push_back(argument.toStdString());
        QCOMPARE(karbules::StartupWait(args, delay).count(), expected);
    }

    // Read as the options are: a value that is missing or no number is the
    // default.
    void stored_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("expected");
        QTest::newRow("set") << QByteArray("[General]\r\nStartup delay=1234\r\n") << 1234;
        QTest::newRow("negative") << QByteArray("[General]\r\nStartup delay=-300\r\n") << -300;
        QTest::newRow("missing") << QByteArray("[General]\r\nPondered probability=0\r\n") << 5000;
        QTest::newRow("no number") << QByteArray("[General]\r\nStartup delay=soon\r\n") << 5000;
        // The key counts only under [General]; elsewhere it is as good as missing and gives the
        // default of 5000.
        QTest::newRow("in another section") << QByteArray("[Other]\r\nStartup delay=7\r\n") << 5000;
    }

    void stored() {
        QFETCH(QByteArray, settings);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("Karbules.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settings);
        // Closing flushes the buffered text, which StoredStartupDelay then reads through the
        // file's path.
        file.close();
        QCOMPARE(karbules::StoredStartupDelay(file.fileName().toStdString()), expected);
    }

    void argumentsSkipProgramName() {
        const char* argv[] = {"/bin/karbules", "-delay", "two"};
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(karbules::ArgumentsOf(3, argv), (std::vector<std::string>{"-delay", "two"}));
        // The count sets the end, not the array: with 1, the two arguments still in argv are
        // ignored.
        QVERIFY(karbules::ArgumentsOf(1, argv).empty());
    }
};

// No application object is created; the file classes used in stored work without one.
QTEST_APPLESS_MAIN(TestStartupDelay)
#include "tst_startup_delay.moc"
