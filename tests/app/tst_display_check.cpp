// Whether a window may be tried, decided before Qt would abort: the
// platforms Qt tries, as the environment names them, and whether their
// displays answer. A listening socket stands in for a Wayland compositor.
#include "UnusedDisplay.h"
#include "app/DisplayCheck.h"

#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Shared by the constructor and the destructor below. A variable that a row sets has to be listed
// here, or its value would leak into the rows after it.
const char* const DisplayVariables[] = {"DISPLAY",         "WAYLAND_DISPLAY",  "WAYLAND_SOCKET",
                                        "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"};

// Clears every variable the check reads and puts them back afterwards.
class TDisplayEnvironment {
public:
    TDisplayEnvironment() {
        for (const char* name : DisplayVariables) {
            // Only variables that are set are saved, so one that was unset comes back unset rather
            // than empty.
            if (qEnvironmentVariableIsSet(name)) FSaved.append({name, qgetenv(name)});
            qunsetenv(name);
        }
    }
    ~TDisplayEnvironment() {
        // Everything is cleared first, since a row may have set a variable that was not there
        // before and so has no saved value.
        for (const char* name : DisplayVariables)
            qunsetenv(name);
        for (const auto& [name, value] : FSaved)
            qputenv(name, value);
    }
    // A copy would restore the same variables a second time, at a moment of its own.
    TDisplayEnvironment(const TDisplayEnvironment&) = delete;
    TDisplayEnvironment& operator=(const TDisplayEnvironment&) = delete;

private:
    QList<std::pair<const char*, QByteArray>> FSaved;
};

} // namespace

// Each row describes a whole environment: whatever it does not name is unset while the check runs.
class TestDisplayCheck : public QObject {
    Q_OBJECT

private slots:
    void decide_data() {
        // NAME=VALUE settings; "X" stands for an X display no server holds,
        // "RUNTIME" for a runtime folder where "wayland-test" listens.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("failure"); // empty: a window may be tried

        QTest::newRow("nothing names a display")
            << QStringList{} << "no display to open a window on";
        // The quoted X in the expected message is a placeholder as well; decide puts the real
        // display name in.
        QTest::newRow("X display without a server")
            << QStringList{"DISPLAY=X"} << "cannot open display \"X\"";
        QTest::newRow("chosen X platform without a server")
            << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=X"} << "cannot open display \"X\"";
        QTest::newRow("offscreen needs no display")
            << QStringList{"QT_QPA_PLATFORM=offscreen"} << "";
        // Platforms are separated by semicolons, and one that may work is enough: xcb fails here,
        // offscreen needs no display.
        QTest::newRow("another platform after a failing one")
            << QStringList{"QT_QPA_PLATFORM=xcb;offscreen", "DISPLAY=X"} << "";
        QTest::newRow("a platform not known here is left to Qt")
            << QStringList{"QT_QPA_PLATFORM=vnc:size=800x600"} << "";
        QTest::newRow("Wayland listening")
            << QStringList{"XDG_RUNTIME_DIR=RUNTIME", "WAYLAND_DISPLAY=wayland-test"} << "";
        // An absolute path in WAYLAND_DISPLAY needs no XDG_RUNTIME_DIR, which this row leaves
        // unset.
        QTest::newRow("Wayland listening, full path, X failing")
            << QStringList{"WAYLAND_DISPLAY=RUNTIME/wayland-test", "DISPLAY=X"} << "";
        QTest::newRow("Wayland chosen, arguments after the name")
            << QStringList{"QT_QPA_PLATFORM=wayland:foo", "XDG_RUNTIME_DIR=RUNTIME",
                           "WAYLAND_DISPLAY=wayland-test"}
            << "";
        // When both kinds of display fail, one message names both, Wayland first.
        QTest::newRow("Wayland gone, X failing")
            << QStringList{"XDG_RUNTIME_DIR=RUNTIME", "WAYLAND_DISPLAY=wayland-gone", "DISPLAY=X"}
            << "cannot open Wayland display \"wayland-gone\" nor display \"X\"";
        // The session type alone brings Wayland into play. Without WAYLAND_DISPLAY the usual name
        // "wayland-0" applies, and the test's socket has another name.
        QTest::newRow("Wayland session, its default socket gone")
            << QStringList{"XDG_SESSION_TYPE=wayland", "XDG_RUNTIME_DIR=RUNTIME", "DISPLAY=X"}
            << "cannot open Wayland display \"wayland-0\" nor display \"X\"";
        // A bare socket name is looked up in the runtime folder, so without that folder it leads
        // nowhere, although the test's compositor is listening.
        QTest::newRow("Wayland chosen, no runtime folder")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-test"}
            << "cannot open Wayland display \"wayland-test\"";
        // WAYLAND_SOCKET holds the number of an already open descriptor, so there is no socket
        // path to try.
        QTest::newRow("a Wayland connection handed over")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_SOCKET=3"} << "";
    }

    void decide() {
        QFETCH(QStringList, environment);
        QFETCH(QString, failure);
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QLocalServer compositor;
        QVERIFY(compositor.listen(runtime.filePath(QStringLiteral("wayland-test"))));
        const QString display = UnusedXDisplay();
        QVERIFY(!display.isEmpty());

        // Made after the folder and the server, so it goes first at the end: the old environment
        // is back before they disappear, also when a comparison fails and returns early.
        const TDisplayEnvironment clean;
        for (const QString& setting : environment) {
            // Everything after the first "=" counts, so "QT_QPA_PLATFORM=vnc:size=800x600" keeps
            // "vnc:size=800x600". Placeholders are replaced in the value alone; the RUNTIME inside
            // the name XDG_RUNTIME_DIR is untouched.
            QString value = setting.section(u'=', 1);
            value.replace(QStringLiteral("RUNTIME"), runtime.path());
            if (value == QLatin1String("X")) value = display;
            qputenv(qPrintable(setting.section(u'=', 0, 0)), value.toLocal8Bit());
        }
        failure.replace(QStringLiteral("\"X\""), u'"' + display + u'"');
        const std::optional<std::string> found = karbules::UnreachableDisplay();
        // No result means that a window may be tried, and compares as the empty text of the table.
        QCOMPARE(QString::fromStdString(found.value_or(std::string())), failure);
    }
};

// A core application only: a GUI one would need a display itself before the first row ran.
QTEST_GUILESS_MAIN(TestDisplayCheck)
#include "tst_display_check.moc"
