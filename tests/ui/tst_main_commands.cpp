// The main window's commands, its start and its end, through the scripted
// desktop: what each shows, writes and reports.

#include "ScopedVariable.h"
#include "pick/Collections.h"
#include "pick/Picking.h"
#include "platform/AutostartEntry.h"
#include "session/SettingsLocation.h"
#include "store/Settings.h"
#include "tst_main_fixture.h"
#include "ui/TextAreaLines.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

using karbules::TMsgAnswer;
using karbules::TMsgButtons;
using karbules::TMsgIcon;

namespace {

// The keys of [General] in the order they stand in the file.
QStringList KeysInOrder(const QString& iniFile) {
    QStringList keys;
    // Reads the raw lines instead of going through TIniFile, because the order in the file is what
    // is checked. Section headers are not looked at, so keys of other sections would be listed
    // too; the tests that use this select no karbule file.
    for (const QByteArray& line : TMainFixture::ReadFile(iniFile).split('\n')) {
        // A position of 0 would mean an empty key and -1 a line with no key, such as a section
        // header; both are skipped.
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) keys << QString::fromUtf8(line.left(equals));
    }
    return keys;
}

const QByteArray TwoKarbules = "top\r\n%\r\nfirst line\r\nsecond line\r\n%\r\nlast\r\n";

} // namespace

// The tests share one pattern: prepare files and settings, open the window, clear the recorded
// calls, queue the answers, run a menu item, then check the calls, the status line and the files
// on disk. Settings must be written before Open, and answers must be queued before the command
// that asks for them. The fixture is declared ahead of the window so that it outlives it.
// FormDestroy is called directly where a test needs to see what the program's end writes.
class TestMainCommands : public QObject {
    Q_OBJECT

private slots:
    void firstStartWithoutSettingsFile() {
        TMainFixture fixture;
        // The blank in the path matters for the quoting checked at the end.
        const QString program = QStringLiteral("/opt/my programs/karbules");
        fixture.Executable = program;
        auto window = fixture.Open();
        // Guards the call to first(), which needs a list that is not empty.
        QVERIFY(!fixture.Desktop.Calls.isEmpty());
        const auto notice = fixture.Desktop.Calls.first();
        QCOMPARE(notice.Kind, QStringLiteral("MessageBox"));
        QCOMPARE(notice.Caption, QString::fromUtf8(karbules::NoKarbuleFilesCaption));
        QCOMPARE(notice.Text, QString::fromUtf8(karbules::NoKarbuleFilesText));
        QCOMPARE(notice.Icon, TMsgIcon::Information);
        QCOMPARE(Status(window.get()),
                 QStringLiteral(
                     "Go to \"File/Create indexes\" to create indexes for the karbule files"));
        // With no settings file the defaults apply: on top, and the frameless classic style.
        QVERIFY(IsTopmost(*window));
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        // Its settings do not lie beside the program: the user's data folder.
        const QString favorites =
            PathText(karbules::UserDataFolder()) + QStringLiteral("/Favorites.txt");
        QCOMPARE(FavoritesFileOf(fixture, window.get()), favorites);
        // Nothing is selected: the next pick says so again.
        Run(window.get(), "mnShowAnother");
        // One notice came from the pick at start, the second from this command.
        QCOMPARE(fixture.Desktop.CallsOf("MessageBox").size(), 2);
        QCOMPARE(fixture.Desktop.Calls.last().Caption,
                 QString::fromUtf8(karbules::NoKarbuleFilesCaption));

        // The end of the program writes the options and then the autostart entry; both are checked
        // below.
        window->FormDestroy();
        // The list is compared as a whole, so a key that is added, dropped or moved in the file
        // fails here.
        QCOMPARE(
            KeysInOrder(fixture.IniFile()),
            (QStringList{"Favorites", "Always on top", "Classic terminal style", "Startup delay",
                         "Start with Windows", "Pondered probability", "Window background color",
                         "Window font color", "Background color", "Font color", "Inactive color",
                         "Notify at login", "Text size", "Left", "Top"}));
        // Opened only after FormDestroy, so that it reads the finished file.
        const karbules::TIniFile ini(PathBytes(fixture.IniFile()));
        QCOMPARE(ini.ReadString("General", "Startup delay", ""), std::string("5000"));
        QCOMPARE(ini.ReadString("General", "Inactive color", ""), std::string("5127485"));
        QCOMPARE(PathText(ini.ReadString("General", "Favorites", "")), favorites);
        // With nothing stored, starting at login counts as switched on, so an entry is written and
        // not removed.
        const auto entries = fixture.Desktop.CallsOf("WriteAutostart");
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().Text, program);
        // The entry keeps the whole path with its blanks as one quoted word.
        QCOMPARE(karbules::AutostartExecValue(program),
                 QStringLiteral("\"/opt/my programs/karbules\" -delay"));
    }

    void startReadsStoredOptions() {
        TMainFixture fixture;
        // These values differ from the defaults that firstStartWithoutSettingsFile sees, so each
        // check below can tell a stored value from a default one.
        fixture.WriteSetting("Always on top", "0");
        fixture.WriteSetting("Classic terminal style", "0");
        // Not the default delay, so that the hexadecimal form is seen read.
        fixture.WriteSetting("Startup delay", "$1389");
        fixture.WriteSetting("Pondered probability", "0");
        fixture.WriteSetting("Favorites", "/somewhere/fav.txt");
        auto window = fixture.Open();
        QVERIFY(!IsTopmost(*window));
        QVERIFY(!window->windowFlags().testFlag(Qt::FramelessWindowHint));
        // The Options dialog opens with the options read.
        QString delay;
        // Starts as true so that the false expected below can only come from the dialog.
        bool pondered = true;
        // The lambda runs while the dialog is open and copies what is needed out of it, since the
        // controls are looked up on that dialog. Answering Rejected leaves the options as they
        // were.
        fixture.Desktop.DialogAnswers.push_back([&](QDialog& dialog) {
            delay = Child<QLineEdit>(&dialog, "edDelay")->text();
            pondered = Child<QCheckBox>(&dialog, "cbKarbulesPondered")->isChecked();
            return int(QDialog::Rejected);
        });
        Run(window.get(), "mnOptions");
        QCOMPARE(fixture.Desktop.CallsOf("RunDialog").size(), 1);
        // $1389 is 4096 + 768 + 128 + 9 = 5001, shown in the dialog in decimal.
        QCOMPARE(delay, QStringLiteral("5001"));
        QVERIFY(!pondered);
        QCOMPARE(FavoritesFileOf(fixture, window.get()), QStringLiteral("/somewhere/fav.txt"));
    }

    void autostartAtEnd_data() {
        QTest::addColumn<bool>("startWithWindows");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("errorBox");
        QTest::addColumn<bool>("notify");
        // The rows cross on and off with success and refusal; a row of its own covers the login
        // notification. The error box is expected exactly where the desktop refuses.
        QTest::newRow("on") << true << false << "WriteAutostart" << false << false;
        QTest::newRow("on, notification") << true << false << "WriteAutostart" << false << true;
        QTest::newRow("off") << false << false << "RemoveAutostart" << false << false;
        QTest::newRow("on, refused") << true << true << "WriteAutostart" << true << false;
        QTest::newRow("off, refused") << false << true << "RemoveAutostart" << true << false;
    }

    void autostartAtEnd() {
        QFETCH(bool, startWithWindows);
        QFETCH(bool, fails);
        QFETCH(QString, call);
        QFETCH(bool, errorBox);
        QFETCH(bool, notify);
        TMainFixture fixture;
        fixture.WriteSetting("Start with Windows", startWithWindows ? "1" : "0");
        fixture.WriteSetting("Notify at login", notify ? "1" : "0");
        auto window = fixture.Open();
        // The start has already shown its notice about missing karbule files, which must not be
        // counted below.
        fixture.Desktop.Calls.clear();
        fixture.Desktop.AutostartFails = fails;
        window->FormDestroy();
        // The entry is tried first; only a refusal adds a second call, the error box.
        QCOMPARE(fixture.Desktop.Calls.size(), errorBox ? 2 : 1);
        QCOMPARE(fixture.Desktop.Calls.first().Kind, call);
        // The notify option travels with the autostart call. The rows that remove the entry expect
        // false.
        QCOMPARE(fixture.Desktop.Calls.first().Notify, notify);
        if (!errorBox) return;
        const auto box = fixture.Desktop.Calls.last();
        QCOMPARE(box.Caption, QStringLiteral("Error"));
        QCOMPARE(box.Text, QStringLiteral("Error while writing the autostart entry."));
        // Fifteen is the length of the key list spelled out in firstStartWithoutSettingsFile.
        QCOMPARE(box.Icon, TMsgIcon::Error);
        // The options were written before the entry was tried.
        QCOMPARE(KeysInOrder(fixture.IniFile()).size(), 15);
    }

    void failedSettingsWriteSkipsAutostart() {
        TMainFixture fixture;
        // A settings path below a regular file cannot be written, even by root.
        const QString blocker = fixture.WriteFile("blocker", "x");
        // The window is built by hand because its settings path must differ from the fixture's.
        // Desktop and random source are declared before it, so they are still there when it is
        // destroyed.
        karbules::TScriptedDesktop desktop;
        TScriptedRandom random;
        TfMain window(desktop, random, blocker + QStringLiteral("/Karbules.ini"),
                      QCoreApplication::applicationFilePath());
        desktop.Calls.clear();
        window.FormDestroy();
        // A single call, the message box, shows that no autostart entry was tried after the
        // settings failed.
        QCOMPARE(desktop.Calls.size(), 1);
        QCOMPARE(desktop.Calls.first().Kind, QStringLiteral("MessageBox"));
        QCOMPARE(desktop.Calls.first().Caption, QStringLiteral("Karbules"));
        QVERIFY(desktop.Calls.first().Text.contains(blocker));
        QVERIFY(desktop.Calls.first().Text.endsWith(QLatin1Char('.')));
    }

    // A file used through a link in the collections folder (one the user
    // could not write beside) is named as the user added it.
    void statusNamesTheAddedFileNotItsLink() {
        TMainFixture fixture;
        // Points the data folder into the test's own directory. It has to be set before
        // CollectionsFolder is asked, or the link would land in the real user's folder.
        const TVariable data("XDG_DATA_HOME", fixture.Dir.filePath("data").toUtf8());
        const QString source = fixture.WriteFile("shipped", TwoKarbules);
        const QString link = PathText(
            karbules::CollectionLinkPath(karbules::CollectionsFolder(), PathBytes(source)));
        // QFile::link does not create missing folders.
        QVERIFY(QDir().mkpath(QFileInfo(link).path()));
        QVERIFY(QFile::link(source, link));
        // Only the link is selected, yet the status line below must name the source file.
        fixture.Select({link});
        auto window = fixture.Open();
        QCOMPARE(HardLines(*TextArea(window.get())), QStringList{"top"});
        QCOMPARE(Status(window.get()), QStringLiteral("Showing a karbule from ") + source);
    }

    void showKarbuleAndPrevious() {
        TMainFixture fixture;
        const QString file = fixture.WriteFile("k.txt", TwoKarbules);
        fixture.Select({file});
        auto window = fixture.Open();
        // The first pick, at start, shows the top of the file, with nothing before it.
        QCOMPARE(HardLines(*TextArea(window.get())), QStringList{"top"});
        QCOMPARE(Status(window.get()), QStringLiteral("Showing a karbule from ") + file);
        QVERIFY(PreviousOf(window.get()).isEmpty());
        // Asking for the previous text did not disturb the shown one.
        QCOMPARE(HardLines(*TextArea(window.get())), QStringList{"top"});

        // Space in the text area picks another karbule, just as the menu item does.
        QTest::keyClick(TextArea(window.get()), Qt::Key_Space);
        QCOMPARE(HardLines(*TextArea(window.get())), (QStringList{"first line", "second line"}));

        // Show previous swaps the shown and the remembered text: "top" comes back, a second call
        // returns to the two lines, a third to "top" again. There is no longer history to walk
        // through.
        Run(window.get(), "mnShowPrevious");
        QCOMPARE(HardLines(*TextArea(window.get())), QStringList{"top"});
        QCOMPARE(Status(window.get()), QStringLiteral("Showing previous karbule"));
        Run(window.get(), "mnShowPrevious");
        QCOMPARE(HardLines(*TextArea(window.get())), (QStringList{"first line", "second line"}));
        Run(window.get(), "mnShowPrevious");
        QCOMPARE(HardLines(*TextArea(window.get())), QStringList{"top"});
    }

    void previousHoldsDisplayedLines() {
        TMainFixture fixture;
        // Sixty words of five characters, less the last blank, make 299 characters, enough to wrap
        // in the window.
        const QByteArray longLine = QByteArray("word ").repeated(60).trimmed();
        fixture.Select(
            {fixture.WriteFile("k.txt", "top\r\n%\r\nshort\r\n" + longLine + "\r\n%\r\nnext\r\n")});
        fixture.Random.Answers = {0, 0};
        auto window = fixture.Open();
        QTest::keyClick(TextArea(window.get()), Qt::Key_Space);
        // Taken while the karbule is on screen, because the wrapping depends on the widget's
        // layout.
        const QStringList shown = DisplayedLines(*TextArea(window.get()));
        // In the document there are still two lines, "short" and the long one; only the display
        // has more.
        QCOMPARE(HardLines(*TextArea(window.get())).size(), 2);
        QVERIFY2(shown.size() > 2, "the long line should wrap in the text area");
        // Blanks are left out of the comparison, as a wrap may fall on one. What is checked is
        // that no other character is lost or doubled.
        QCOMPARE(shown.join(QString()).remove(QLatin1Char(' ')),
                 QString::fromLatin1("short" + longLine).remove(QLatin1Char(' ')));

        // This pick makes the wrapped karbule the previous one.
        QTest::keyClick(TextArea(window.get()), Qt::Key_Space);
        // Show previous brings them back one displayed line to a line.
        Run(window.get(), "mnShowPrevious");
        // What were wraps on screen have become hard line breaks in the text brought back.
        QCOMPARE(HardLines(*TextArea(window.get())), shown);
    }

    void failedPickChangesNothing() {
        TMainFixture fixture;
        const QString file = fixture.WriteFile("k.txt", TwoKarbules);
        fixture.Select({file});
        auto window = fixture.Open();
        const QStringList shown = HardLines(*TextArea(window.get()));
        const QString status = Status(window.get());
        // The index goes after the start, so the first pick worked and the next one fails.
        QVERIFY(QFile::remove(file + QStringLiteral(".ndx")));
        fixture.Desktop.Calls.clear();

        QTest::keyClick(TextArea(window.get()), Qt::Key_Space);
        // The failure is reported once, in a box that names the missing index file.
        QCOMPARE(fixture.Desktop.Calls.size(), 1);
        QCOMPARE(fixture.Desktop.Calls.first().Caption, QStringLiteral("Karbules"));
        QCOMPARE(fixture.Desktop.Calls.first().Icon, TMsgIcon::Error);
        QVERIFY(fixture.Desktop.Calls.first().Text.contains(file + QStringLiteral(".ndx")));
        // Text and status still belong to the karbule shown before the failure.
        QCOMPARE(HardLines(*TextArea(window.get())), shown);
        QCOMPARE(Status(window.get()), status);
        // The failed pick left nothing to go back to.
        QVERIFY(PreviousOf(window.get()).isEmpty());
    }

    void noFilesNoticeOnEveryPick() {
        TMainFixture fixture;
        auto window = fixture.Open();
        // Drops the notice of the start, so that the count below belongs to the menu command
        // alone.
        fixture.Desktop.Calls.clear();
        Run(window.get(), "mnShowAnother");
        QCOMPARE(fixture.Desktop.CallsOf("MessageBox").size(), 1);
        QCOMPARE(fixture.Desktop.Calls.first().Caption,
                 QString::fromUtf8(karbules::NoKarbuleFilesCaption));
        QCOMPARE(Status(window.get()),
                 QStringLiteral(
                     "Go to \"File/Create indexes\" to create indexes for the karbule files"));
        QVERIFY(TextArea(window.get())->toPlainText().isEmpty());
    }

    void newTextPutsCaretAtStart() {
        TMainFixture fixture;
        fixture.Select({fixture.WriteFile("k.txt", TwoKarbules)});
        auto window = fixture.Open();
        // Selecting everything moves the cursor and leaves a selection, which the new text must
        // not inherit.
        Run(window.get(), "mnSelectAll");
        QVERIFY(TextArea(window.get())->textCursor().hasSelection());
        Run(window.get(), "mnShowAnother");
        const QTextCursor cursor = TextArea(window.get())->textCursor();
        QVERIFY(!cursor.hasSelection());
        QCOMPARE(cursor.position(), 0);
    }

    // A karbule taller than the text area opens at its first line, whichever
    // way it comes: the pick at start, Space, the menu, or going back.
    void tallKarbuleShownFromItsTop_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Space") << "Space";
        QTest::newRow("menu") << "mnShowAnother";
        QTest::newRow("previous") << "mnShowPrevious";
    }

    void tallKarbuleShownFromItsTop() {
        QFETCH(QString, how);
        QByteArray tall;
        for (int i = 1; i <= 60; ++i)
            tall += "line " + QByteArray::number(i) + "\r\n";
        TMainFixture fixture;
        // The walk shows the first karbule at start and the tall one next.
        fixture.Select({fixture.WriteFile("k.txt", "short\r\n%\r\n" + tall + "%\r\nend\r\n")});
        auto window = fixture.Open();
        QPlainTextEdit* text = TextArea(window.get());
        // After the start shows the short karbule, two picks show the tall one and then "end", so
        // that going back has the tall one to return to.
        if (how == QLatin1String("mnShowPrevious")) {
            Run(window.get(), "mnShowAnother");
            Run(window.get(), "mnShowAnother");
            text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
        }
        // Space is a key press in the text area; the other ways are menu items, and their row
        // value is the item's name.
        if (how == QLatin1String("Space"))
            QTest::keyClick(text, Qt::Key_Space);
        else
            Run(window.get(), qPrintable(how));
        // Lets pending layout and scroll events run before the scroll bar is read.
        QCoreApplication::processEvents();
        // Proves that the text really is taller than the area; otherwise a scroll value of 0 would
        // say nothing.
        QVERIFY(text->verticalScrollBar()->maximum() > 0);
        QCOMPARE(text->toPlainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("line 1"));
        QCOMPARE(text->verticalScrollBar()->value(), 0);
        // The point just inside the top left corner must fall on the first line, which checks what
        // is displayed and not only the scroll value.
        QCOMPARE(text->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);
        QCOMPARE(text->textCursor().position(), 0);
    }

    // When the first pick fails, the status line is empty rather than the
    // label's name.
    void failedFirstPickLeavesStatusEmpty() {
        TMainFixture fixture;
        const QString file = fixture.WriteFile("k.txt", TwoKarbules);
        fixture.Select({file});
        // Removed before Open, so that the very first pick is the one that fails.
        QVERIFY(QFile::remove(file + QStringLiteral(".ndx")));
        auto window = fixture.Open();
        QCOMPARE(fixture.Desktop.CallsOf("MessageBox").size(), 1);
        QCOMPARE(Status(window.get()), QString());
    }

    void createIndexes() {
        TMainFixture fixture;
        const QString a = fixture.WriteFile("a.txt", TwoKarbules);
        // A percent sign followed by a blank does not count as a separator, so this file has none.
        const QString none = fixture.WriteFile("none.txt", "% \r\nno separator\r\n");
        // A separator on the very first line is accepted and gives index entry 0.
        const QString b = fixture.WriteFile("b", "%\r\nonly\r\n");
        auto window = fixture.Open();
        fixture.Desktop.Calls.clear();
        // The unsuitable file stands in the middle, so that the index of b proves the command went
        // on after it.
        fixture.Desktop.OpenAnswers.push_back(QStringList{a, none, b});
        Run(window.get(), "mnCreateIndexes");

        const auto dialog = fixture.Desktop.Calls.first();
        QCOMPARE(dialog.Kind, QStringLiteral("OpenFiles"));
        QCOMPARE(dialog.Caption, QStringLiteral("Select files"));
        QCOMPARE(dialog.Filter, QStringLiteral("Karbule files (*.*)|*.*"));
        const auto boxes = fixture.Desktop.CallsOf("MessageBox");
        // The file with no separator gets one warning and no index, and is left out of the count
        // of 2 in the status line.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().Caption, QStringLiteral("Warning"));
        QCOMPARE(boxes.first().Text,
                 QStringLiteral("The file\r%1\rdon't appear to be a karbule file").arg(none));
        QCOMPARE(boxes.first().Icon, TMsgIcon::Warning);
        // Each entry is the line number of a separator, counted from zero and ended by CR LF.
        QCOMPARE(TMainFixture::ReadFile(a + ".ndx"), QByteArray("1\r\n4\r\n"));
        QCOMPARE(TMainFixture::ReadFile(b + ".ndx"), QByteArray("0\r\n"));
        QVERIFY(!QFile::exists(none + ".ndx"));
        QCOMPARE(Status(window.get()), QStringLiteral("Created 2 indexes successfully"));
        // A busy cursor set during the work must be taken back by the end of the command.
        QVERIFY(!QApplication::overrideCursor());
    }

    void createIndexesStopsAtUnreadableFile() {
        TMainFixture fixture;
        const QString a = fixture.WriteFile("a.txt", TwoKarbules);
        const QString missing = fixture.Dir.filePath("gone.txt");
        const QString c = fixture.WriteFile("c.txt", TwoKarbules);
        auto window = fixture.Open();
        const QString status = Status(window.get());
        fixture.Desktop.Calls.clear();
        // Here the middle file does not exist. Unlike a file with no separator, that ends the
        // command: a keeps its new index, and c is not reached.
        fixture.Desktop.OpenAnswers.push_back(QStringList{a, missing, c});
        Run(window.get(), "mnCreateIndexes");
        const auto boxes = fixture.Desktop.CallsOf("MessageBox");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().Caption, QStringLiteral("Karbules"));
        QVERIFY(boxes.first().Text.contains(missing));
        QVERIFY(QFile::exists(a + ".ndx"));
        QVERIFY(!QFile::exists(c + ".ndx"));
        // No success is reported, although one index was written.
        QCOMPARE(Status(window.get()), status);
        QVERIFY(!QApplication::overrideCursor());
        // The window returns to the topmost layer even when the command ends in an error.
        QVERIFY(IsTopmost(*window));
    }

    void selectKarbuleFiles() {
        TMainFixture fixture;
        const QString a = fixture.WriteFile("a.txt", TwoKarbules);
        const QString b = fixture.WriteFile("b.txt", "%\r\nonly\r\n");
        // The dialog of this command picks index files, so they have to exist before it runs.
        karbules::CreateIndex(PathBytes(a));
        karbules::CreateIndex(PathBytes(b));
        auto window = fixture.Open();
        fixture.Desktop.Calls.clear();
        fixture.Desktop.OpenAnswers.push_back(QStringList{a + ".ndx", b + ".ndx"});
        Run(window.get(), "mnSelectKarbuleFile");
        QCOMPARE(fixture.Desktop.Calls.first().Caption, QStringLiteral("Select files"));
        QCOMPARE(fixture.Desktop.Calls.first().Filter,
                 QStringLiteral("Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*"));
        QCOMPARE(Status(window.get()), QStringLiteral("Selected 2 index files"));
        const karbules::TStringList selected{PathBytes(a) + ".ndx", PathBytes(b) + ".ndx"};
        QCOMPARE(StoredSelection(fixture).IndexFiles, selected);
        // The total matches the index entries: two in a and one in b.
        QCOMPARE(StoredSelection(fixture).TotalKarbules, 3);

        // A selection that cannot be read keeps the list as it was.
        fixture.Desktop.OpenAnswers.push_back(QStringList{fixture.Dir.filePath("gone.ndx")});
        Run(window.get(), "mnSelectKarbuleFile");
        QCOMPARE(StoredSelection(fixture).IndexFiles, selected);
        // The calls were not cleared in between, so the one box also shows that the first, good
        // selection raised none.
        QCOMPARE(fixture.Desktop.CallsOf("MessageBox").size(), 1);
        QCOMPARE(Status(window.get()), QStringLiteral("Selected 2 index files"));
        // The next pick comes from the files selected.
        Run(window.get(), "mnShowAnother");
        // Walking the new selection starts with the first file at its top.
        QCOMPARE(Status(window.get()), QStringLiteral("Showing a karbule from ") + a);
        QCOMPARE(HardLines(*TextArea(window.get())), QStringList{"top"});
    }

    void fileDialogTopmost_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("outcome");
        // Three commands, two settings and three outcomes give 18 rows, named for instance
        // "mnSaveKarbule, on top, cancel".
        for (const char* item : {"mnSaveKarbule", "mnCreateIndexes", "mnSelectKarbuleFile"})
            for (bool checked : {true, false})
                for (const char* outcome : {"cancel", "confirm", "fail"})
                    QTest::addRow("%s, %s, %s", item, checked ? "on top" : "not on top", outcome)
                        << item << checked << outcome;
    }

    // Out of the topmost layer while the dialog is open, back in afterwards,
    // however the command ends.
    void fileDialogTopmost() {
        QFETCH(QString, item);
        QFETCH(bool, checked);
        QFETCH(QString, outcome);
        TMainFixture fixture;
        const QString karbules = fixture.WriteFile("k.txt", TwoKarbules);
        // The select command needs an index file to choose; the other two commands do without it.
        karbules::CreateIndex(PathBytes(karbules));
        fixture.WriteSetting("Always on top", checked ? "1" : "0");
        auto window = fixture.Open();
        // A path below a regular file can be neither read nor created, so it makes all three
        // commands fail.
        const QString unwritable = fixture.WriteFile("blocker", "x") + "/k.txt";
        const bool save = item == QLatin1String("mnSaveKarbule");
        // The good answer fits the command: a new file to save to, the karbule file to index, or
        // its index to select.
        QString answer =
            save ? fixture.Dir.filePath("saved.txt")
                 : (item == QLatin1String("mnCreateIndexes") ? karbules : karbules + ".ndx");
        if (outcome == QLatin1String("fail")) answer = unwritable;
        // An empty answer stands for cancel and is queued as nullopt below.
        if (outcome == QLatin1String("cancel")) answer.clear();
        if (save)
            fixture.Desktop.SaveAnswers.push_back(answer.isEmpty() ? std::nullopt
                                                                   : std::optional(answer));
        else
            fixture.Desktop.OpenAnswers.push_back(
                answer.isEmpty() ? std::nullopt : std::optional(QStringList{answer}));
        fixture.Desktop.Calls.clear();

        Run(window.get(), qPrintable(item));
        const auto dialog = fixture.Desktop.Calls.first();
        QCOMPARE(dialog.Kind, save ? QStringLiteral("SaveFile") : QStringLiteral("OpenFiles"));
        // The layer is recorded at the moment the dialog runs; the check after it looks at the
        // window once the command is over.
        QVERIFY(!dialog.OwnerTopmost);
        QCOMPARE(IsTopmost(*window), checked);
        QVERIFY(window->isVisible());
        QVERIFY(!QApplication::overrideCursor());
        const bool errorShown = !fixture.Desktop.CallsOf("MessageBox").isEmpty();
        // A cancelled dialog is not an error and raises no box.
        QCOMPARE(errorShown, outcome == QLatin1String("fail"));
    }

    void saveKarbuleBytes_data() {
        // The second column is the first line as shown on screen; the saved bytes are checked
        // against the first column.
        QTest::addColumn<QByteArray>("karbule");
        QTest::addColumn<QString>("firstShown");
        QTest::newRow("ASCII") << QByteArray("one\r\ntwo") << "one";
        // This row and the next show the same word from different bytes: C3 A9 is valid UTF-8,
        // while a lone E9 is not and is taken as Latin-1. Saving must give back the bytes of the
        // file, not one fixed encoding.
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac 5") << "caf\u00e9";
        QTest::newRow("Latin-1") << QByteArray("caf\xe9\r\nna\xefve") << "caf\u00e9";
        QTest::newRow("no-break space, Latin-1") << QByteArray("a\xa0z") << "a\u00a0z";
        QTest::newRow("no-break space, UTF-8") << QByteArray("a\xc2\xa0z") << "a\u00a0z";
        // The literal is split because in "\x1ab" the b would be read as another hexadecimal
        // digit.
        QTest::newRow("0x1A inside") << QByteArray("a\x1a"
                                                   "b")
                                     << "a\u001ab";
        // The karbule begins and ends with an empty line, and both must survive the save.
        QTest::newRow("empty lines kept") << QByteArray("\r\nmiddle\r\n") << "";
        // The mark is shown as the character U+FEFF and kept, so the saved file starts with the
        // same three bytes.
        QTest::newRow("UTF-8 with a byte-order mark")
            << QByteArray("\xef\xbb\xbfhello\r\nworld") << QChar(0xfeff) + QStringLiteral("hello");
    }

    void saveKarbuleBytes() {
        QFETCH(QByteArray, karbule);
        QFETCH(QString, firstShown);
        TMainFixture fixture;
        // The separator follows directly, so the first pick shows exactly the karbule of this row.
        fixture.Select({fixture.WriteFile("k.txt", karbule + "\r\n%\r\nrest\r\n")});
        auto window = fixture.Open();
        QCOMPARE(HardLines(*TextArea(window.get())).value(0), firstShown);

        const QString target = fixture.Dir.filePath("saved.txt");
        fixture.Desktop.SaveAnswers.push_back(target);
        fixture.Desktop.Calls.clear();
        Run(window.get(), "mnSaveKarbule");
        const auto dialog = fixture.Desktop.Calls.first();
        QVERIFY(dialog.Caption.isEmpty());
        QCOMPARE(dialog.Filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
        // Nothing has been saved yet, so the dialog proposes no name.
        QVERIFY(dialog.FileName.isEmpty());
        // The saved text ends with one more CR LF: "one\r\ntwo" becomes "one\r\ntwo\r\n".
        QCOMPARE(TMainFixture::ReadFile(target), karbule + "\r\n");
        QCOMPARE(Status(window.get()), QStringLiteral("Current karbule save to ") + target);

        // The next save proposes the file chosen before; a cancel writes nothing.
        Run(window.get(), "mnSaveKarbule");
        QCOMPARE(fixture.Desktop.Calls.last().FileName, target);
        QCOMPARE(Status(window.get()), QStringLiteral("Current karbule save to ") + target);
    }

    void saveEmptyTextWritesEmptyFile() {
        TMainFixture fixture;
        // Nothing selected: the notice says so and the text stays empty.
        auto window = fixture.Open();
        QVERIFY(TextArea(window.get())->toPlainText().isEmpty());
        const QString target = fixture.Dir.filePath("saved.txt");
        fixture.Desktop.SaveAnswers.push_back(target);
        Run(window.get(), "mnSaveKarbule");
        // An empty text writes no bytes at all, not even the CR LF that ends a saved karbule.
        QCOMPARE(TMainFixture::ReadFile(target), QByteArray());
    }

    void failedSaveKeepsStatus() {
        TMainFixture fixture;
        fixture.Select({fixture.WriteFile("k.txt", TwoKarbules)});
        auto window = fixture.Open();
        const QString status = Status(window.get());
        // The folder part of this path is a regular file, so the target cannot be created.
        const QString target = fixture.WriteFile("blocker", "x") + "/saved.txt";
        fixture.Desktop.SaveAnswers.push_back(target);
        fixture.Desktop.Calls.clear();
        Run(window.get(), "mnSaveKarbule");
        const auto boxes = fixture.Desktop.CallsOf("MessageBox");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().Caption, QStringLiteral("Karbules"));
        QVERIFY(boxes.first().Text.contains(target));
        // The status must not claim a save that did not happen.
        QCOMPARE(Status(window.get()), status);
    }

    // The start's pick is saved once the window has painted it, and before
    // any command that reads the settings file.
    void startPickSavedAfterTheFirstPaint() {
        TMainFixture fixture;
        const QString file = fixture.WriteFile("k.txt", TwoKarbules);
        fixture.Select({file});
        // Opens the settings file anew on every call, so it sees what is on disk at that moment.
        // The -7 stands for a missing key, since 0 is a real value of Index.
        const auto stored = [&](const char* key) {
            return karbules::TIniFile(PathBytes(fixture.IniFile()))
                .ReadInteger(PathBytes(file), key, -7);
        };
        {
            // Opened without being shown: the text is already there, but nothing has been painted
            // yet.
            auto window = fixture.Open(false);
            QVERIFY(TextArea(window.get())->toPlainText().startsWith(QStringLiteral("top")));
            QCOMPARE(stored("Index"), -7);
            window->show();
            // The save follows the painting in the event loop, so the check waits for it.
            QTRY_COMPARE(stored("Index"), 0);
        }
        // A second window on the same settings, opened after the first is gone and again not
        // shown. Here no painting can trigger the save, so the command itself has to see to it.
        auto window = fixture.Open(false);
        Run(window.get(), "mnShowAnother");
        QCOMPARE(stored("Round"), 1);
        QCOMPARE(stored("Index"), 1);
    }

    void resetKarbules_data() {
        QTest::addColumn<TMsgAnswer>("answer");
        QTest::addColumn<bool>("reset");
        QTest::newRow("yes") << TMsgAnswer::Yes << true;
        QTest::newRow("no") << TMsgAnswer::No << false;
    }

    void resetKarbules() {
        QFETCH(TMsgAnswer, answer);
        QFETCH(bool, reset);
        TMainFixture fixture;
        const QString file = fixture.WriteFile("k.txt", TwoKarbules);
        fixture.Select({file});
        auto window = fixture.Open();
        fixture.Desktop.Calls.clear();
        // Queued before the command, which asks its question at once.
        fixture.Desktop.MessageAnswers.push_back(answer);
        Run(window.get(), "mnResetKarbules");
        const auto question = fixture.Desktop.Calls.first();
        QCOMPARE(question.Caption, QStringLiteral("Confirmation"));
        QCOMPARE(question.Text, QString::fromUtf8(karbules::ResetQuestionText));
        QCOMPARE(question.Icon, TMsgIcon::Question);
        QCOMPARE(question.Buttons, TMsgButtons::YesNo);
        const karbules::TIniFile ini(PathBytes(fixture.IniFile()));
        // Reset removes the progress kept in the section named after the file; answering No leaves
        // both keys in place.
        QCOMPARE(ini.ValueExists(PathBytes(file), "Index"), !reset);
        QCOMPARE(ini.ValueExists(PathBytes(file), "Round"), !reset);
        // The selection itself in [General] outlives a reset.
        QVERIFY(ini.ValueExists("General", "Count"));
    }

    void optionsDialogAppliesColours_data() {
        QTest::addColumn<int>("result");
        QTest::newRow("OK") << int(QDialog::Accepted);
        QTest::newRow("Cancel") << int(QDialog::Rejected);
    }

    // A colour chosen in the dialog shows once it has closed with OK; with
    // Cancel the colour stays.
    void optionsDialogAppliesColours() {
        QFETCH(int, result);
        TMainFixture fixture;
        auto window = fixture.Open();
        bool topmostWhileOpen = false;
        // The answer for the colour dialog that the click on the panel opens from within Options.
        fixture.Desktop.ColorAnswers.push_back(QColor(0x12, 0x34, 0x56));
        // The callback plays the user: it shows the dialog, clicks the panel and returns the row's
        // result in place of a pressed button. The window has to act on that result alone.
        fixture.Desktop.DialogAnswers.push_back([&](QDialog& dialog) {
            topmostWhileOpen = IsTopmost(*window);
            dialog.show();
            QTest::mouseClick(Child<QWidget>(&dialog, "pnlBgColor"), Qt::LeftButton);
            return result;
        });
        Run(window.get(), "mnOptions");
        QCOMPARE(fixture.Desktop.CallsOf("ChooseColor").size(), 1);
        // Unlike the file dialogs, Options leaves the window in the topmost layer while it is
        // open.
        QVERIFY(topmostWhileOpen);
        QVERIFY(IsTopmost(*window));
        // Black is the default background, so a cancelled dialog has to leave it.
        QCOMPARE(TextArea(window.get())->palette().color(QPalette::Base),
                 result == QDialog::Accepted ? QColor(0x12, 0x34, 0x56) : QColor(Qt::black));
    }
};

// These tests need widgets, hence QTEST_MAIN, which sets up a QApplication.
QTEST_MAIN(TestMainCommands)
#include "tst_main_commands.moc"
