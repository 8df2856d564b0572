// The window shares its settings file with other copies of the program: a
// selection made elsewhere is what the next pick draws from, while the
// window's options reach the others only when it ends.

#include "session/Session.h"
#include "tst_main_fixture.h"

#include <QCheckBox>
#include <QDialog>

class TestMainSharedSettings : public QObject {
    Q_OBJECT

private slots:
    void aSelectionMadeElsewhereIsUsedByTheNextPick_data() {
        QTest::addColumn<bool>("selectedAtStart");
        QTest::newRow("another file was selected") << true;
        QTest::newRow("nothing was selected at start") << false;
    }

    void aSelectionMadeElsewhereIsUsedByTheNextPick() {
        QFETCH(bool, selectedAtStart);
        TMainFixture fixture;
        const QString first = fixture.WriteFile("first.txt", "one\n%\ntwo\n");
        const QString second = fixture.WriteFile("second.txt", "three\n%\nfour\n");
        if (selectedAtStart) fixture.Select({first});
        auto window = fixture.Open();
        fixture.Desktop.Calls.clear();

        fixture.Select({second}); // as karbules-cli select would
        QTest::keyClick(TextArea(window.get()), Qt::Key_Space);
        QCOMPARE(Status(window.get()), QStringLiteral("Showing a karbule from ") + second);
        QVERIFY(fixture.Desktop.Calls.isEmpty());
        // And the one after it: the window now holds that selection.
        QTest::keyClick(TextArea(window.get()), Qt::Key_Space);
        QCOMPARE(Status(window.get()), QStringLiteral("Showing a karbule from ") + second);
    }

    // "Pondered probability" switched off in Options: the window's next pick
    // draws among the files alike at once, while karbules-cli, reading the
    // file, weighs them as stored until the window ends and writes it.
    void anOptionAppliesToTheWindowAtOnceAndToOthersAtItsEnd() {
        TMainFixture fixture;
        fixture.Select({fixture.WriteFile("a.txt", "1\n%\n2\n%\n3\n%\n4\n"),
                        fixture.WriteFile("b.txt", "5\n%\n6\n%\n7\n")});
        auto window = fixture.Open();
        QCOMPARE(fixture.Random.Bounds.front(), 5); // weighted by the 5 index lines
        fixture.Desktop.DialogAnswers.push_back([](QDialog& dialog) {
            Child<QCheckBox>(&dialog, "cbKarbulesPondered")->click();
            return int(QDialog::Accepted);
        });
        Run(window.get(), "mnOptions");
        fixture.Random.Bounds.clear();
        QTest::keyClick(TextArea(window.get()), Qt::Key_Space);
        QCOMPARE(fixture.Random.Bounds.front(), 2);

        const std::string ini = PathBytes(fixture.IniFile());
        QVERIFY(karbules::TSession(ini).Pondered({}));
        window->FormDestroy();
        QVERIFY(!karbules::TSession(ini).Pondered({}));
    }
};

QTEST_MAIN(TestMainSharedSettings)
#include "tst_main_shared_settings.moc"
