// The window shares its settings file with other copies of the program: a
// selection made elsewhere is what the next pick draws from.

#include "tst_main_fixture.h"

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
};

QTEST_MAIN(TestMainSharedSettings)
#include "tst_main_shared_settings.moc"
