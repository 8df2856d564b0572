// "Search collections..." of the main window: the dialog lists what the
// search finds as it goes, shows a chosen karbule without moving any walk,
// stops when asked, and leaves the window answering during a long search.

#include "ScreenPicture.h"
#include "tst_main_fixture.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

using karbules::TMsgIcon;

namespace {

// Six karbules parted by lines holding a single "%", with CRLF line ends. The "%" inside "red%
// herring" parts nothing, and the fourth karbule begins with an empty line. The literal is broken
// after \x9C and \xDF because the "b" and "e" that follow are hex digits and would be read as part
// of the escape.
const QByteArray Sayings = "Red sky\r\nat night\r\n%\r\nblue moon\r\n%\r\n"
                           "red% herring\r\n%\r\n\r\nRED alert\r\n"
                           // One in UTF-8, one in Windows-1252.
                           "%\r\n\xC3\x9C"
                           "bermut\r\n%\r\nGr\xF6\xDF"
                           "e \x80\r\n";
// The same kind of file in ROT13 with bare LF ends. The search has to read it decoded: the tests
// expect its rows as "red thread" and "calm".
const QByteArray Rot13Sayings = "erq guernq\n%\npnyz\n";

// Looks the dialog up by object name on each call, so it gives null as long as the window has no
// such child.
QDialog* SearchDialog(QWidget* window) {
    return Child<QDialog>(window, "dlgSearch");
}

// In the list's model, column 0 holds a karbule's first line and column 1 the full path of its
// file.
QTreeView* Matches(QDialog* dialog) {
    return Child<QTreeView>(dialog, "lvMatches");
}

// Opens the dialog from the menu and starts a search of pattern.
QDialog* StartSearch(QWidget* window, const QString& pattern, bool ignoreCase = false) {
    Run(window, "mnSearchCollections");
    QDialog* dialog = SearchDialog(window);
    if (!dialog) return nullptr;
    // Pattern and case choice have to be in place before the click, since the click starts the
    // search with whatever the controls hold. A disabled button would ignore click().
    Child<QLineEdit>(dialog, "edPattern")->setText(pattern);
    Child<QCheckBox>(dialog, "cbIgnoreCase")->setChecked(ignoreCase);
    Child<QPushButton>(dialog, "btnSearch")->click();
    return dialog;
}

// Takes the Stop button's enabled state as the sign of a running search. Tests ask this straight
// after StartSearch, so the state has to be right as soon as the click returns.
bool Searching(QDialog* dialog) {
    return Child<QPushButton>(dialog, "btnStop")->isEnabled();
}

// Keeps the event loop turning while it polls, so results can reach the dialog. The timeout is in
// milliseconds; false means the search was still running when it ran out.
bool WaitForEnd(QDialog* dialog, int timeout = 20000) {
    return QTest::qWaitFor([dialog] { return !Searching(dialog); }, timeout);
}

// Each listed match as "first line | file".
QStringList Listed(QDialog* dialog) {
    // Cuts the path in column 1 to the file's name, because the temporary folder differs from run
    // to run. A row reads, for example, "red% herring | q.txt".
    const QAbstractItemModel* model = Matches(dialog)->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString() + " | " +
                    QFileInfo(model->index(row, 1).data().toString()).fileName();
    return rows;
}

QString CountText(QDialog* dialog) {
    return Child<QLabel>(dialog, "lblCount")->text();
}

// files karbule files of megabytes each in folder, one karbule in ten
// holding the word "wisdom", so that a search finds a great many.
QStringList LargeCollection(const TMainFixture& fixture, const QString& folder, int files,
                            int megabytes) {
    // The folder has to exist first: WriteFile opens the file for writing but makes no folders.
    QDir(fixture.Dir.path()).mkdir(folder);
    QByteArray block;
    // Adds whole karbules until the block reaches 1 MiB, so copies of it join cleanly at a "%"
    // line. At some 66 bytes each that makes about 15,800 karbules, 1,580 of them with "wisdom" (i
    // = 0, 10, 20 and so on).
    for (int i = 0; block.size() < (1 << 20); ++i)
        block += "line of saying number " + QByteArray::number(i) + " with some words\nand " +
                 (i % 10 == 0 ? "wisdom" : "folly") + " at its end\n%\n";
    QStringList paths;
    for (int f = 0; f < files; ++f) {
        QByteArray text;
        // Reserving the full size at once spares the text from being moved again and again as it
        // grows by a megabyte at a time.
        text.reserve(megabytes * block.size());
        for (int m = 0; m < megabytes; ++m)
            text += block;
        paths << fixture.WriteFile(folder + "/sayings" + QString::number(f), text);
    }
    return paths;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for its
// namesake, which then runs once per row and reads the columns with QFETCH. Each test builds its
// own fixture before its window, so the window is destroyed first, while the temporary folder with
// its settings file is still there.
class TestMainSearch : public QObject {
    Q_OBJECT

private slots:
    void itemOpensTheDialogInEitherLook_data() {
        QTest::addColumn<bool>("terminalStyle");
        QTest::newRow("terminal look") << true;
        QTest::newRow("classic look") << false;
    }

    void itemOpensTheDialogInEitherLook() {
        QFETCH(bool, terminalStyle);
        TMainFixture fixture;
        // Written before Open, so that the window finds the look in its settings file when it is
        // made.
        fixture.WriteSetting("Classic terminal style", terminalStyle ? "1" : "0");
        auto window = fixture.Open();
        QAction* item = Child<QAction>(window.get(), "mnSearchCollections");
        QVERIFY(item);
        QVERIFY(Child<QMenu>(window.get(), "PopupKarbules")->actions().contains(item));
        QCOMPARE(item->text(), QStringLiteral("&Search collections..."));
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));

        Run(window.get(), "mnSearchCollections");
        QDialog* dialog = SearchDialog(window.get());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // The dialog must not block the main window: other tests here run the window's menu
        // commands while the dialog is open.
        QVERIFY(!dialog->isModal());
        // Owned by the main window, so it stands above it, topmost or not.
        QCOMPARE(dialog->parentWidget(), window.get());
        // Each control must be there under the name the tests find it by, and must carry an
        // accessible name for screen readers. The name goes along as the failure message, to tell
        // which control failed.
        for (const char* name : {"edPattern", "cbIgnoreCase", "btnSearch", "btnStop", "lvMatches",
                                 "pbProgress", "btnShow", "btnClose"}) {
            auto* control = Child<QWidget>(dialog, name);
            QVERIFY2(control, name);
            QVERIFY2(!control->accessibleName().isEmpty(), name);
        }
        // Opening it again brings back the same dialog.
        Child<QPushButton>(dialog, "btnClose")->click();
        // Closing has to hide the dialog, not delete it, as the pointer is used again below.
        QVERIFY(!dialog->isVisible());
        Run(window.get(), "mnSearchCollections");
        QCOMPARE(SearchDialog(window.get()), dialog);
        QVERIFY(dialog->isVisible());
    }

    void listsTheMatchesWithTheirCount_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("count");
        // Without ignoring case, "red" passes over "Red sky" and "RED alert". Rows come in the
        // order the files were selected, then in the order of the karbules within a file.
        QTest::newRow("plain") << "red" << false
                               << QStringList{"red% herring | q.txt", "red thread | r-o"}
                               << "2 karbules found";
        // The fourth karbule starts with an empty line, yet its row shows "RED alert", the first
        // line that has text.
        QTest::newRow("ignoring case") << "red" << true
                                       << QStringList{"Red sky | q.txt", "red% herring | q.txt",
                                                      "RED alert | q.txt", "red thread | r-o"}
                                       << "4 karbules found";
        QTest::newRow("anchored") << "^(blue moon|calm)$" << false
                                  << QStringList{"blue moon | q.txt", "calm | r-o"}
                                  << "2 karbules found";
        // The match is in the second line, "at night", but the row shows the karbule's first line.
        QTest::newRow("one") << "night$" << false << QStringList{"Red sky | q.txt"}
                             << "1 karbule found";
        // "sky" ends one line and "at" begins the next; "." is expected not to bridge the line
        // break.
        QTest::newRow("none") << "sky.at" << false << QStringList{} << "No karbule matches";
        // The pattern is text: "." is one character, case folds beyond
        // ASCII, whatever the file's encoding.
        QTest::newRow("letters beyond ASCII")
            << QString::fromUtf8("^(\u00fcbermut|gr.\u00dfe \u20ac)$") << true
            << QStringList{QString::fromUtf8("\u00dcbermut | q.txt"),
                           QString::fromUtf8("Gr\u00f6\u00dfe \u20ac | q.txt")}
            << "2 karbules found";
    }

    void listsTheMatchesWithTheirCount() {
        QFETCH(QString, pattern);
        QFETCH(bool, ignoreCase);
        QFETCH(QStringList, listed);
        QFETCH(QString, count);
        TMainFixture fixture;
        fixture.Select(
            {fixture.WriteFile("q.txt", Sayings), fixture.WriteFile("r-o", Rot13Sayings)});
        auto window = fixture.Open();
        QDialog* dialog = StartSearch(window.get(), pattern, ignoreCase);
        QVERIFY(dialog);
        QVERIFY(WaitForEnd(dialog));
        // Compares the whole list, so a wrong order or a doubled row fails as well as a missing
        // one.
        QCOMPARE(Listed(dialog), listed);
        QCOMPARE(CountText(dialog), count);
        // A search that ran to its end leaves the bar full; stopEndsTheSearch checks the opposite
        // for one cut short.
        QCOMPARE(Child<QProgressBar>(dialog, "pbProgress")->value(),
                 Child<QProgressBar>(dialog, "pbProgress")->maximum());
        QVERIFY(Child<QLabel>(dialog, "lblMessage")->isHidden());
    }

    void saysWhyItCannotSearch_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("message");
        // The group is never closed, so the pattern cannot be compiled. The other row has a good
        // pattern, which leaves the empty selection as the one reason to refuse.
        QTest::newRow("bad pattern") << true << "(red"
                                     << "'(red' is no valid pattern: missing )";
        QTest::newRow("nothing selected") << false << "red"
                                          << "No karbule files are selected";
    }

    void saysWhyItCannotSearch() {
        QFETCH(bool, selected);
        QFETCH(QString, pattern);
        QFETCH(QString, message);
        TMainFixture fixture;
        if (selected) fixture.Select({fixture.WriteFile("q.txt", Sayings)});
        auto window = fixture.Open();
        // Drops what opening the window recorded, so that the check at the end sees just the calls
        // made by the search.
        fixture.Desktop.Calls.clear();
        QDialog* dialog = StartSearch(window.get(), pattern);
        QVERIFY(dialog);
        // Asked without waiting: a refused search must not be running when the click returns.
        QVERIFY(!Searching(dialog));
        const QLabel* said = Child<QLabel>(dialog, "lblMessage");
        QVERIFY(!said->isHidden());
        QVERIFY2(said->text().contains(message), qPrintable(said->text()));
        QVERIFY(Listed(dialog).isEmpty());
        QVERIFY(fixture.Desktop.Calls.isEmpty()); // said in the dialog, no box
    }

    void aFileThatCannotBeSearchedIsNamedAndTheRestSearched() {
        TMainFixture fixture;
        const QString gone = fixture.WriteFile("gone.txt", "red\n%\n");
        // Select has to come before the removal, because it makes an index from each file. The
        // lost file is put first, so the row from q.txt shows that the search went on after the
        // failure.
        fixture.Select({gone, fixture.WriteFile("q.txt", Sayings)});
        QVERIFY(QFile::remove(gone));
        auto window = fixture.Open();
        QDialog* dialog = StartSearch(window.get(), "herring");
        QVERIFY(WaitForEnd(dialog));
        QCOMPARE(Listed(dialog), QStringList{"red% herring | q.txt"});
        const QLabel* said = Child<QLabel>(dialog, "lblMessage");
        QVERIFY(!said->isHidden());
        QVERIFY2(said->text().contains("Cannot open file " + gone), qPrintable(said->text()));
    }

    // The chosen karbule is shown as any other; the settings file, which
    // holds every walk, is not written; Backspace brings back what was
    // shown before.
    void choosingAMatchShowsItWithoutMovingAWalk() {
        TMainFixture fixture;
        const QString q = fixture.WriteFile("q.txt", Sayings);
        fixture.Select({q});
        auto window = fixture.Open();
        // Kept to compare with later: it is the karbule picked at the start, which the first
        // chosen match replaces.
        const QStringList before = HardLines(*TextArea(window.get()));
        // The first pick's walk is stored once it is painted.
        QVERIFY(QTest::qWaitFor(
            [&] { return TMainFixture::ReadFile(fixture.IniFile()).contains("Index="); }));
        // Taken once the walk is stored; a copy taken sooner would differ at the end merely
        // because of that late write.
        const QByteArray settings = TMainFixture::ReadFile(fixture.IniFile());

        QDialog* dialog = StartSearch(window.get(), "red", true);
        QVERIFY(WaitForEnd(dialog));
        QTreeView* matches = Matches(dialog);
        // Ignoring case, the rows are "Red sky", "red% herring" and "RED alert", so row 2 is the
        // last. The text area shows it with its leading empty line, which the list leaves out.
        matches->setCurrentIndex(matches->model()->index(2, 0));
        Child<QPushButton>(dialog, "btnShow")->click();
        QCOMPARE(HardLines(*TextArea(window.get())), (QStringList{"", "RED alert"}));
        QCOMPARE(Status(window.get()), "Showing a karbule from " + q);
        // PreviousOf goes back and forth once, so "RED alert" is on show again afterwards and
        // becomes the previous karbule for the next step.
        QCOMPARE(PreviousOf(window.get()), before);

        // Enter on a match shows it as well, and searches nothing again.
        matches->setCurrentIndex(matches->model()->index(0, 0));
        // Return in a dialog can also press its default button. The checks below make sure that no
        // new search started and that the three rows are still there.
        QTest::keyClick(matches, Qt::Key_Return);
        QCOMPARE(HardLines(*TextArea(window.get())), (QStringList{"Red sky", "at night"}));
        QVERIFY(!Searching(dialog));
        QCOMPARE(Listed(dialog).size(), 3);

        Run(window.get(), "mnShowPrevious");
        QCOMPARE(HardLines(*TextArea(window.get())), (QStringList{"", "RED alert"}));
        // Compared byte for byte after two chosen matches and several steps back, so even a
        // rewritten walk position would show.
        QCOMPARE(TMainFixture::ReadFile(fixture.IniFile()), settings);
    }

    // The dialog stands beside the main window, not over it, where the
    // screen has room; moved over it, it moves aside when a match is shown.
    void standsBesideTheWindow_data() {
        QTest::addColumn<QRect>("screen");
        QTest::newRow("room on the right") << QRect(0, 0, 1280, 1024);
        QTest::newRow("room below only") << QRect(0, 0, 800, 1100);
    }

    void standsBesideTheWindow() {
        QFETCH(QRect, screen);
        TMainFixture fixture;
        // The screen is set before the window opens, so window and dialog both find their places
        // on it.
        fixture.Desktop.Screens = {screen};
        fixture.Select({fixture.WriteFile("q.txt", Sayings)});
        auto window = fixture.Open();
        QDialog* dialog = StartSearch(window.get(), "red", true);
        QVERIFY(WaitForEnd(dialog));
        // Frame geometry counts the title bar and borders too, so not even the frames may overlap.
        QVERIFY(!dialog->frameGeometry().intersects(window->frameGeometry()));
        QVERIFY(screen.contains(dialog->frameGeometry()));

        // Twenty pixels in from the window's corner makes the two overlap, which gives the dialog
        // a reason to move when the match is shown.
        dialog->move(window->pos() + QPoint(20, 20));
        Matches(dialog)->setCurrentIndex(Matches(dialog)->model()->index(2, 0));
        Child<QPushButton>(dialog, "btnShow")->click();
        QCOMPARE(HardLines(*TextArea(window.get())), (QStringList{"", "RED alert"}));
        QVERIFY(!dialog->frameGeometry().intersects(window->frameGeometry()));
        // The screen's width in the name keeps the pictures of the two rows apart: one ends in
        // 1280, the other in 800.
        SavePicture(
            {window.get(), dialog},
            QStringLiteral(KARBULES_SHOT_DIR "/search-after-a-match-%1.png").arg(screen.width()));
    }

    // Where the desktop places windows itself, the dialog asks for no place.
    void leavesThePlaceToADesktopThatPlacesWindows() {
        TMainFixture fixture;
        fixture.Desktop.Screens = {QRect(0, 0, 1280, 1024)};
        fixture.Desktop.PlacesWindows = false;
        fixture.Select({fixture.WriteFile("q.txt", Sayings)});
        auto window = fixture.Open();
        QDialog* dialog = StartSearch(window.get(), "red");
        QVERIFY(WaitForEnd(dialog));
        // The same overlapping place that makes the dialog move aside in standsBesideTheWindow;
        // here it must stay exactly there.
        const QPoint place = window->pos() + QPoint(20, 20);
        dialog->move(place);
        Matches(dialog)->setCurrentIndex(Matches(dialog)->model()->index(0, 0));
        Child<QPushButton>(dialog, "btnShow")->click();
        QCOMPARE(dialog->pos(), place);
    }

    // Under a long folder the file's name, the part that differs, is what
    // a cut cell keeps; the whole path is in its tooltip.
    void fileColumnKeepsTheFilesName() {
        TMainFixture fixture;
        const QString folder = QString(12, u'f') + "/" + QString(40, u'g');
        // mkpath makes both levels, the one of 12 letters and the one of 40, which together make
        // the path too long for the cell.
        QDir(fixture.Dir.path()).mkpath(folder);
        const QString file = fixture.WriteFile(folder + "/q.txt", Sayings);
        fixture.Select({file});
        auto window = fixture.Open();
        QDialog* dialog = StartSearch(window.get(), "moon");
        QVERIFY(WaitForEnd(dialog));
        QTreeView* view = Matches(dialog);
        const QModelIndex cell = view->model()->index(0, 1);
        QCOMPARE(cell.data().toString(), file);
        QVERIFY(cell.data(Qt::ToolTipRole).toString().contains(file));

        // The cell as the view paints it, against the same cell cut at
        // either end.
        QStyleOptionViewItem option;
        // initFrom also sets the rectangle to that of the whole view, so the cell's own size has
        // to be set after it.
        option.initFrom(view);
        option.rect = QRect(0, 0, 150, view->sizeHintForRow(0));
        option.font = view->font();
        option.fontMetrics = view->fontMetrics();
        // Paints the cell on a fresh white image with a copy of the option, so that the pictures
        // differ by nothing but the delegate and the end that is cut.
        const auto paint = [&](QAbstractItemDelegate* delegate, Qt::TextElideMode mode) {
            QImage image(option.rect.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem cut = option;
            cut.textElideMode = mode;
            delegate->paint(&painter, cut, cell);
            return image;
        };
        QStyledItemDelegate plain;
        // The view's delegate is told to cut on the right and must still give the picture of a cut
        // on the left, so it has to choose the end itself.
        const QImage shown = paint(view->itemDelegateForIndex(cell), Qt::ElideRight);
        QCOMPARE(shown, paint(&plain, Qt::ElideLeft));
        // Proves that the text is cut at all: if it fitted into 150 pixels, both plain pictures
        // would be alike and the comparison above would show nothing.
        QVERIFY(shown != paint(&plain, Qt::ElideRight));
    }

    void aKarbuleFromAChangedFileIsNotShown() {
        TMainFixture fixture;
        const QString q = fixture.WriteFile("q.txt", Sayings);
        fixture.Select({q});
        auto window = fixture.Open();
        QDialog* dialog = StartSearch(window.get(), "moon");
        QVERIFY(WaitForEnd(dialog));
        const QStringList shown = HardLines(*TextArea(window.get()));
        // "blue moon" is still in the file, but as the third karbule instead of the second.
        // Finding the same words somewhere in it must not be enough to show the match.
        fixture.WriteFile("q.txt", "the file\n%\nnow holds other karbules\n%\nblue moon\n");
        fixture.Desktop.Calls.clear();
        Matches(dialog)->setCurrentIndex(Matches(dialog)->model()->index(0, 0));
        Child<QPushButton>(dialog, "btnShow")->click();
        // The text area must keep what it had, and the refusal must come as exactly one error box.
        QCOMPARE(HardLines(*TextArea(window.get())), shown);
        const auto boxes = fixture.Desktop.CallsOf(QStringLiteral("MessageBox"));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().Icon, TMsgIcon::Error);
        QVERIFY2(boxes.first().Text.contains("changed after the search"),
                 qPrintable(boxes.first().Text));
    }

    void stopEndsTheSearch_data() {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("Stop") << false;
        QTest::newRow("closing the dialog") << true;
    }

    void stopEndsTheSearch() {
        QFETCH(bool, byClosing);
        TMainFixture fixture;
        // Four files of 10 MB keep the search busy long enough for the click to come while it
        // runs.
        fixture.Select(LargeCollection(fixture, "large", 4, 10));
        auto window = fixture.Open();
        QDialog* dialog = StartSearch(window.get(), "wisdom");
        // Without this a search that had already ended would pass for a stopped one.
        QVERIFY(Searching(dialog));
        if (byClosing)
            Child<QPushButton>(dialog, "btnClose")->click();
        else
            Child<QPushButton>(dialog, "btnStop")->click();
        QVERIFY(WaitForEnd(dialog, 5000));
        QVERIFY2(CountText(dialog).startsWith("Stopped: "), qPrintable(CountText(dialog)));
        // The bar stays short of its maximum, so the search did end early and did not just run out
        // in silence.
        QVERIFY(Child<QProgressBar>(dialog, "pbProgress")->value() <
                Child<QProgressBar>(dialog, "pbProgress")->maximum());
        // What was found before the stop stays listed and can be shown.
        const int found = Matches(dialog)->model()->rowCount();
        QVERIFY(CountText(dialog).contains(QString::number(found)));
        // The worker has ended: whatever it sent is in the queue now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Matches that were still on their way when the search stopped must not be added, or the
        // list would no longer agree with the count shown.
        QCOMPARE(Matches(dialog)->model()->rowCount(), found);
    }

    // 100 MB of karbules, 150,000 of them matching: while they are
    // searched and listed, keys typed into the dialog are answered within
    // 100 ms. Each key is posted as the desktop would deliver it; the time
    // runs from the post to the change it makes, in the window's own event
    // loop.
    void keysAreAnsweredDuringASearchOf100MB() {
        TMainFixture fixture;
        fixture.Select(LargeCollection(fixture, "huge", 10, 10));
        auto window = fixture.Open();
        QDialog* dialog = StartSearch(window.get(), "wisdom");
        QLineEdit* pattern = Child<QLineEdit>(dialog, "edPattern");
        QVERIFY(Searching(dialog));

        QList<qint64> answers;
        // Ends after 50 answers or with the search, whichever comes first.
        while (Searching(dialog) && answers.size() < 50) {
            QEventLoop loop;
            QElapsedTimer timer;
            qint64 answered = -1;
            // The loop is the connection's context, so the handler cannot outlive the locals it
            // refers to. It notes the time as soon as the typed letter changes the text.
            const auto connection = connect(pattern, &QLineEdit::textChanged, &loop, [&] {
                answered = timer.elapsed();
                loop.quit();
            });
            // Gives up after two seconds: answered then stays at -1 and the check below fails,
            // where the loop would otherwise wait for ever.
            QTimer::singleShot(2000, &loop, &QEventLoop::quit);
            timer.start();
            // The event has to be made with new, since postEvent takes it over and the event loop
            // deletes it after delivery.
            QCoreApplication::postEvent(
                pattern,
                new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
            loop.exec();
            disconnect(connection);
            QVERIFY2(answered >= 0, "the key was never answered");
            // Only keys answered while the search ran count.
            if (Searching(dialog)) answers << answered;
            // Lets the window work on between two keys, so that the samples are spread over the
            // search and fall at different stages of the listing.
            QTest::qWait(20);
        }
        qInfo() << "key answers during the search (ms):" << answers;
        // Also guards the next check, as max_element on an empty list would give an end iterator
        // that must not be read.
        QVERIFY2(answers.size() >= 3, "the search ended before three keys were answered");
        QVERIFY2(*std::max_element(answers.begin(), answers.end()) < 100,
                 "a key waited 100 ms or more");
        // The search must still run to its end although the typed letters changed the pattern
        // field, and the count must read as that of a full search.
        QVERIFY(WaitForEnd(dialog, 120000));
        QVERIFY2(CountText(dialog).endsWith("karbules found"), qPrintable(CountText(dialog)));
    }
};

// Supplies main with an application object and runs the slots above. The .moc file has to be
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestMainSearch)
#include "tst_main_search.moc"
