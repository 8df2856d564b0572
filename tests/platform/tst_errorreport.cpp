/*
 * Checks how a failure reaches the user: the message gets its full stop, the box goes to the given
 * owner, and a guard turns whatever the guarded work throws into one box and a false result. A
 * scripted desktop records the calls, and the tests read the box back from that record. Fail
 * throws what a table row names, since a row can carry an enum value but not a thrown exception.
 */
#include "platform/ErrorReport.h"
#include "platform/ScriptedDesktop.h"
#include "text/KarbuleError.h"

#include <QTest>
#include <QWidget>
#include <new>
#include <stdexcept>

using namespace karbules;

namespace {

enum class TFailure { None, KarbuleError, RuntimeError, OutOfMemory, NotAnException };

void Fail(TFailure failure) {
    switch (failure) {
    case TFailure::None:
        return;
    case TFailure::KarbuleError:
        throw EKarbuleError("Cannot open file /k/art.ndx: No such file or directory");
    case TFailure::RuntimeError:
        throw std::runtime_error("Unable to write to /k/Karbules.ini.");
    case TFailure::OutOfMemory:
        throw std::bad_alloc();
    case TFailure::NotAnException:
        // An int does not derive from std::exception, so only a catch-all handler gets hold of it.
        throw 42;
    }
}

// A desktop that cannot even show the error box.
class TBrokenDesktop : public TScriptedDesktop {
public:
    TMsgAnswer MessageBox(QWidget* owner, const QString& caption, const QString& text,
                          TMsgIcon icon, TMsgButtons buttons) override {
        // Recorded before the throw, so that a test can still count the attempt.
        TScriptedDesktop::MessageBox(owner, caption, text, icon, buttons);
        throw std::runtime_error("no desktop");
    }
};

} // namespace

// The macro specialises a Qt template and so has to stand outside the namespace.
Q_DECLARE_METATYPE(TFailure)

class TestErrorReport : public QObject {
    Q_OBJECT

private slots:
    void fullStop_data();
    void fullStop();
    void reportBox();
    void guarded_data();
    void guarded();
    void guardSurvivesBrokenDesktop();
};

void TestErrorReport::fullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("added") << "Cannot open file /k/art"
                           << "Cannot open file /k/art.";
    QTest::newRow("kept") << "Unable to write to /k/Karbules.ini."
                          << "Unable to write to /k/Karbules.ini.";
    // The last character alone decides: a dot that belongs to the path counts as the full stop,
    // while any other mark, as in the next row, still gets one.
    QTest::newRow("path ending in a dot is not doubled") << "Cannot open file /k/art."
                                                         << "Cannot open file /k/art.";
    QTest::newRow("other punctuation gets one") << "Not a number!"
                                                << "Not a number!.";
    QTest::newRow("empty") << QString() << ".";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Datei äöü") << QString::fromUtf8("Datei äöü.");
}

void TestErrorReport::fullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorReportText(message), shown);
}

void TestErrorReport::reportBox() {
    QWidget owner;
    // The flag marks this widget, so that OwnerTopmost in the recorded call tells it from no owner
    // at all.
    owner.setWindowFlag(Qt::WindowStaysOnTopHint);
    TScriptedDesktop desktop;

    ShowErrorReport(&owner, desktop, QStringLiteral("Cannot open file /k/art"));
    QCOMPARE(desktop.Calls.size(), 1);
    const auto& call = desktop.Calls.first();
    QCOMPARE(call.Kind, QStringLiteral("MessageBox"));
    QCOMPARE(call.Caption, QStringLiteral("Karbules"));
    QCOMPARE(call.Text, QStringLiteral("Cannot open file /k/art."));
    QCOMPARE(call.Icon, TMsgIcon::Error);
    QCOMPARE(call.Buttons, TMsgButtons::Ok);
    QVERIFY(call.OwnerTopmost); // the box went to the given owner
}

void TestErrorReport::guarded_data() {
    QTest::addColumn<TFailure>("failure");
    QTest::addColumn<bool>("finished");
    QTest::addColumn<QString>("report");

    // An empty report stands for no box. It cannot be mistaken for a message, as even an empty one
    // is shown as a single dot.
    QTest::newRow("no failure") << TFailure::None << true << QString();
    QTest::newRow("core error") << TFailure::KarbuleError << false
                                << "Cannot open file /k/art.ndx: No such file or directory.";
    QTest::newRow("standard error already ending in a stop")
        << TFailure::RuntimeError << false << "Unable to write to /k/Karbules.ini.";
    // The wording of bad_alloc differs between standard libraries, so the expected text is built
    // from what() itself.
    QTest::newRow("out of memory")
        << TFailure::OutOfMemory << false << QString::fromLocal8Bit(std::bad_alloc().what()) + ".";
    QTest::newRow("not an exception class")
        << TFailure::NotAnException << false << "Unknown error.";
}

void TestErrorReport::guarded() {
    QFETCH(TFailure, failure);
    QFETCH(bool, finished);
    QFETCH(QString, report);
    TScriptedDesktop desktop;
    int stepsDone = 0;

    // The counter goes up once before and once after the failure point: 2 means that the work ran
    // through, 1 that the exception left it halfway.
    const bool result = RunGuarded(nullptr, desktop, [&] {
        ++stepsDone;
        Fail(failure);
        ++stepsDone;
    });
    QCOMPARE(result, finished);
    QCOMPARE(stepsDone, finished ? 2 : 1); // the work stops at the failure
    const auto boxes = desktop.CallsOf(QStringLiteral("MessageBox"));
    if (report.isEmpty()) {
        QVERIFY(boxes.isEmpty());
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().Caption, QStringLiteral("Karbules"));
    QCOMPARE(boxes.first().Icon, TMsgIcon::Error);
    QCOMPARE(boxes.first().Text, report);
}

void TestErrorReport::guardSurvivesBrokenDesktop() {
    TBrokenDesktop desktop;
    // Two exceptions occur here, one from the work and one from the box that should report it. The
    // test gets past this line only if RunGuarded stops both.
    const bool result = RunGuarded(nullptr, desktop, [] { Fail(TFailure::KarbuleError); });
    QVERIFY(!result);
    // One recorded call shows that the box was tried and not tried again after it failed.
    QCOMPARE(desktop.CallsOf(QStringLiteral("MessageBox")).size(), 1);
}

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
