// "Add collections..." of the main window: a folder of karbule files made
// usable and added to the selection, and a stale index rebuilt before a pick.

#include "tst_main_fixture.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>

using karbules::TMsgIcon;

// Each test sets up files and settings, opens the window, queues the answers its dialogs will get
// and then runs the menu item. The fixture is declared before the window, so the window is
// destroyed first.
class TestMainCollections : public QObject {
    Q_OBJECT

private slots:
    void itemFollowsTheIndexCommands() {
        TMainFixture fixture;
        auto window = fixture.Open();
        QStringList names;
        for (QAction* action : Child<QMenu>(window.get(), "PopupFile")->actions())
            names << action->objectName();
        // Were the item absent, select would be -1 and the next comparison would fail, as indexOf
        // cannot return -2.
        const qsizetype select = names.indexOf(QStringLiteral("mnSelectKarbuleFile"));
        QCOMPARE(names.indexOf(QStringLiteral("mnCreateIndexes")), select - 1);
        QCOMPARE(names.value(select + 1), QStringLiteral("mnAddCollections"));
        QCOMPARE(Child<QAction>(window.get(), "mnAddCollections")->text(),
                 QStringLiteral("&Add collections..."));
    }

    void addCollections_data() {
        QTest::addColumn<bool>("onTop");
        QTest::newRow("on top") << true;
        QTest::newRow("not on top") << false;
    }

    // The folder's karbule files are indexed and selected beside what was
    // selected before; a file that is none is reported; the folder dialog
    // runs outside the topmost layer.
    void addCollections() {
        QFETCH(bool, onTop);
        TMainFixture fixture;
        // Settings and selection are written before Open, because the window takes them up when it
        // starts.
        fixture.WriteSetting("Always on top", onTop ? "1" : "0");
        const QString first = fixture.WriteFile("first.txt", "one\r\n%\r\ntwo\r\n");
        fixture.Select({first});
        QVERIFY(QDir(fixture.Dir.path()).mkdir(QStringLiteral("col")));
        fixture.WriteFile("col/a", "alpha\n%\nbeta\n");
        fixture.WriteFile("col/b-o", "tnzzn\n%\nqrygn\n");
        // This file is neither added nor reported: the count below stays at 2 and the one warning
        // is about "notes".
        fixture.WriteFile("col/b-o.dat", "binary");
        fixture.WriteFile("col/notes", "no separator\n");
        auto window = fixture.Open();
        // Drops what the start recorded, so that first() below is the folder dialog.
        fixture.Desktop.Calls.clear();
        fixture.Desktop.FolderAnswers.push_back(fixture.Dir.filePath(QStringLiteral("col")));

        Run(window.get(), "mnAddCollections");
        const auto dialog = fixture.Desktop.Calls.first();
        QCOMPARE(dialog.Kind, QStringLiteral("ChooseFolder"));
        QCOMPARE(dialog.Caption, QStringLiteral("Add collections"));
        // OwnerTopmost was recorded while the dialog ran; the next check sees the layer after the
        // command has ended.
        QVERIFY(!dialog.OwnerTopmost);
        QCOMPARE(IsTopmost(*window), onTop);
        QVERIFY(!QApplication::overrideCursor());

        QCOMPARE(Status(window.get()), QStringLiteral("Added 2 karbule files"));
        // The selection lasts: the settings file holds it.
        const auto files = StoredSelection(fixture).IndexFiles;
        // The one file selected before plus the two added, with the earlier one kept in front.
        QCOMPARE(files.size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(files[0]), first + ".ndx");
        QCOMPARE(QString::fromStdString(files[1]), fixture.Dir.filePath("col/a.ndx"));
        QCOMPARE(QString::fromStdString(files[2]), fixture.Dir.filePath("col/b-o.ndx"));
        QCOMPARE(TMainFixture::ReadFile(fixture.Dir.filePath("col/a.ndx")), QByteArray("1\r\n"));
        const auto boxes = fixture.Desktop.CallsOf("MessageBox");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().Icon, TMsgIcon::Warning);
        QVERIFY(boxes.first().Text.contains(fixture.Dir.filePath("col/notes")));
        // Adding the folder again adds nothing: its files are selected now.
        fixture.Desktop.FolderAnswers.push_back(fixture.Dir.filePath(QStringLiteral("col")));
        Run(window.get(), "mnAddCollections");
        QCOMPARE(StoredSelection(fixture).IndexFiles, files);
    }

    void cancelChangesNothing() {
        TMainFixture fixture;
        auto window = fixture.Open();
        const QString status = Status(window.get());
        // No folder answer is queued, which the scripted desktop takes as a cancelled dialog.
        Run(window.get(), "mnAddCollections");
        QCOMPARE(Status(window.get()), status);
        QCOMPARE(fixture.Desktop.CallsOf("ChooseFolder").size(), 1);
        QVERIFY(StoredSelection(fixture).IndexFiles.empty());
    }

    void staleIndexIsRebuiltBeforeThePick() {
        TMainFixture fixture;
        const QString file = fixture.WriteFile("k.txt", "x\n%\ny\n");
        fixture.Select({file});
        auto window = fixture.Open();
        QCOMPARE(TextArea(window.get())->toPlainText().trimmed(), QStringLiteral("x"));
        fixture.WriteFile("k.txt", "x\n%\ny\n%\nz\n");
        // Dates the index back to second 1000000000, far before the text just written. Without
        // this the two files could carry nearly the same time, and the index might not count as
        // stale.
        const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, qPrintable(file + ".ndx"), old, 0), 0);
        Run(window.get(), "mnShowAnother");
        QCOMPARE(TextArea(window.get())->toPlainText().trimmed(), QStringLiteral("y"));
        // The pick itself rewrote the index; no index command was run.
        QCOMPARE(TMainFixture::ReadFile(file + ".ndx"), QByteArray("1\r\n3\r\n"));
        Run(window.get(), "mnShowAnother");
        QCOMPARE(TextArea(window.get())->toPlainText().trimmed(), QStringLiteral("z"));
    }
};

QTEST_MAIN(TestMainCollections)
#include "tst_main_collections.moc"
