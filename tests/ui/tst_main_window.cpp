// The main window as the user meets it: layout, menus, keys, dragging,
// the topmost layer, the two styles and their colours.

#include "tst_main_fixture.h"
#include "ui/ColorConvert.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

using karbules::TSystemColor;

namespace {

// Reads the flags of the widget, not of its native window. windowChangesKeepTheNativeWindow
// compares the two, since a flag set on one side alone would leave the window looking different
// from what the widget reports.
bool IsFrameless(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// The Active group is read whatever state the window is in. The inactive rows of colours()
// therefore expect the inactive bar colour in the Active group too, so a palette that set it under
// QPalette::Inactive alone would fail them.
QColor RoleColor(QWidget* widget, QPalette::ColorRole role) {
    return widget->palette().color(QPalette::Active, role);
}

// Takes a screen position and works out the local one from where the target lies at that moment.
// During a drag the window moves between two calls, so the same screen point may give another
// local point. The event goes straight to the target and is handled before the call returns,
// without hit testing or a mouse grab.
void SendMouse(QWidget* target, QEvent::Type type, const QPoint& screen, Qt::MouseButton button) {
    // Qt tells the button that caused an event from the buttons held after it: a release holds
    // none, and a move is caused by none but still reports the held one. A drag handler may look
    // at either, so both are filled in as Qt would.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, QPointF(target->mapFromGlobal(screen)), QPointF(screen),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Counts the times a window is hidden or given a new native window.
class THideCounter : public QObject {
public:
    // Never cleared by the filter itself: the test sets it to 0 before a step and reads it after,
    // so the number belongs to that step alone.
    int Count = 0;

protected:
    // Watches without taking anything away: the base class returns false, so the event still
    // reaches the window it was meant for.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::WinIdChange) ++Count;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot named after it with
// _data. The tests build their own TMainFixture, write settings and desktop answers into it before
// Open() where they need them, and call FormDestroy() where they want the settings file written as
// at exit. Opening a second window on the same fixture stands for the next start of the program.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test row. Closing one popup makes the one beneath it the
    // active popup, so the loop asks again until none is left; a menu left open would take the
    // keys and clicks of the next test.
    void cleanup() {
        for (QWidget* popup = QApplication::activePopupWidget(); popup;
             popup = QApplication::activePopupWidget())
            popup->close();
    }

    void windowBasics() {
        TMainFixture fixture;
        auto window = fixture.Open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Karbules"));
        QCOMPARE(window->size(), QSize(592, 404));
        // Equal minimum and maximum sizes are what makes the window's size fixed, so the places in
        // layout_data() hold without any resizing to think of.
        QCOMPARE(window->minimumSize(), window->maximumSize());

        auto* text = Child<QPlainTextEdit>(window.get(), "mmKarbule");
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(text->frameShape(), QFrame::NoFrame);
        QCOMPARE(text->font().pixelSize(), 11);
        // Qt paints a selection from the Inactive group once another window has the focus. Both
        // groups must agree, or selected text would change its look when, for example, the find
        // dialog is in front.
        QCOMPARE(text->palette().color(QPalette::Inactive, QPalette::Highlight),
                 text->palette().color(QPalette::Active, QPalette::Highlight));

        auto* status = Child<QLabel>(window.get(), "lblStatus");
        QVERIFY(status);
        QCOMPARE(status->pos(), QPoint(5, 5));
        QCOMPARE(status->parentWidget()->objectName(), QStringLiteral("pnlStatus"));

        QCOMPARE(Child<QWidget>(window.get(), "btnBigSeparator")->cursor().shape(),
                 Qt::SizeAllCursor);
        QCOMPARE(Child<QWidget>(window.get(), "btnMinimize")->toolTip(),
                 QStringLiteral("Minimize (Esc)"));
        QCOMPARE(Child<QWidget>(window.get(), "btnClose")->toolTip(), QStringLiteral("Close"));
        QVERIFY(Child<QWidget>(window.get(), "btnFile")->toolTip().isEmpty());
        QVERIFY(!Child<QLabel>(window.get(), "imgIcon")->pixmap().isNull());
    }

    // Every control a screen reader meets has a name and a description.
    void accessibleNames() {
        TMainFixture fixture;
        auto window = fixture.Open();
        QStringList names;
        // The order matters: lblStatus has to stay last, because the last name collected is taken
        // off and compared with the status text. A control added to this list belongs before it.
        for (const char* control : {"ToolBar", "imgIcon", "btnFile", "btnEdit", "btnKarbules",
                                    "btnOptions", "btnHelp", "btnBigSeparator", "btnMinimize",
                                    "btnClose", "mmKarbule", "pnlStatus", "lblStatus"}) {
            // The interface comes from Qt's own accessibility cache, which owns it, so it must not
            // be deleted here.
            QAccessibleInterface* access =
                QAccessible::queryAccessibleInterface(Child<QWidget>(window.get(), control));
            QVERIFY2(access, control);
            QVERIFY2(!access->text(QAccessible::Description).isEmpty(), control);
            names << access->text(QAccessible::Name);
        }
        // The status line is named by what it says.
        QCOMPARE(names.takeLast(), Status(window.get()));
        // With the status line's name removed, the twelve left must be non-empty and differ from
        // one another. Counting each name in the list finds duplicates: a name shared by two
        // buttons counts 2 and fails, and the message then shows the whole list.
        for (const QString& name : names)
            QVERIFY2(!name.isEmpty() && names.count(name) == 1, qPrintable(names.join(", ")));
    }

    // Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+wheel size the karbule text,
    // within bounds, and run no command of the key table.
    void textSize_data() {
        // Each step is worth one pixel from the default of 11. Three plus steps reach 14 before
        // Ctrl+0 returns to 11; up, up, down goes 12, 13, 12. Nine minus steps would reach 2 but
        // stop at 6 after the fifth, and forty wheel steps would reach 51 but stop at 48 after the
        // thirty-seventh.
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("size");
        QTest::newRow("Ctrl+plus") << QStringList{"+"} << 12;
        QTest::newRow("Ctrl+= is the plus key without Shift") << QStringList{"="} << 12;
        QTest::newRow("Ctrl+minus") << QStringList{"-"} << 10;
        QTest::newRow("Ctrl+0 goes back") << QStringList{"+", "+", "+", "0"} << 11;
        QTest::newRow("wheel up, up, down") << QStringList{"up", "up", "down"} << 12;
        QTest::newRow("no smaller than 6") << QStringList(9, QStringLiteral("-")) << 6;
        QTest::newRow("no larger than 48") << QStringList(40, QStringLiteral("up")) << 48;
        QTest::newRow("wheel without Ctrl scrolls") << QStringList{"plain wheel"} << 11;
    }

    // Plays the steps into the text area, then checks the size and that nothing else came of them:
    // no desktop call, no new status, no hidden or minimised window. At the end the size has to
    // survive a restart.
    void textSize() {
        QFETCH(QStringList, input);
        QFETCH(int, size);
        TMainFixture fixture;
        auto window = fixture.Open();
        // Forgets what opening the window asked of the desktop, so that the later check for an
        // empty list speaks of the steps alone.
        fixture.Desktop.Calls.clear();
        auto* text = TextArea(window.get());
        const QString status = Status(window.get());
        for (const QString& step : input) {
            if (step == QLatin1String("+"))
                QTest::keyClick(text, Qt::Key_Plus, Qt::ControlModifier);
            if (step == QLatin1String("="))
                QTest::keyClick(text, Qt::Key_Equal, Qt::ControlModifier);
            if (step == QLatin1String("-"))
                QTest::keyClick(text, Qt::Key_Minus, Qt::ControlModifier);
            if (step == QLatin1String("0")) QTest::keyClick(text, Qt::Key_0, Qt::ControlModifier);
            // The words up and down mean the wheel with Ctrl held; the word wheel occurs in "plain
            // wheel" alone, which turns the same way as up but without Ctrl, so the modifier is
            // the one difference between them.
            if (step.contains(QLatin1String("wheel")) || step == QLatin1String("up") ||
                step == QLatin1String("down")) {
                // Qt counts wheel turns in eighths of a degree, and one notch of a common mouse is
                // 15 degrees, hence 120. A smaller value would be a fraction of a notch.
                const int delta = step == QLatin1String("down") ? -120 : 120;
                const auto modifiers =
                    step == QLatin1String("plain wheel") ? Qt::NoModifier : Qt::ControlModifier;
                QWheelEvent wheel(QPointF(5, 5), text->mapToGlobal(QPointF(5, 5)), QPoint(),
                                  QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                                  false);
                // A scroll area receives the wheel through its viewport, so the event is sent
                // there and not to the text widget itself, as it would arrive from a real mouse.
                QApplication::sendEvent(text->viewport(), &wheel);
            }
        }
        QCOMPARE(text->font().pixelSize(), size);
        QVERIFY(fixture.Desktop.Calls.isEmpty());
        QCOMPARE(Status(window.get()), status);
        QVERIFY(window->isVisible() && !window->isMinimized());

        // Kept as "Text size" and read back at the next start.
        window->FormDestroy();
        // The first window has to be gone before the second opens, so that the size can come from
        // the settings file and not from a window still alive.
        window.reset();
        // The window returned by Open() is a temporary that lives to the end of this expression.
        // The pointer from TextArea() is good for just that long, so it must not be stored for a
        // later line.
        QCOMPARE(TextArea(fixture.Open().get())->font().pixelSize(), size);
    }

    // Places are relative to the parent widget. The bar's controls join without gaps: 20 + 31 =
    // 51, 51 + 31 = 82, and so on to 570 + 18 = 588 in a bar 590 wide. Down the window, the bar
    // ends at 1 + 22 = 23, pnlBack runs from 24 to 380 and pnlStatus from 381 to 403 of 404, which
    // leaves lines one pixel wide between and around them. Changing one width shifts every control
    // to its right.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::newRow("ToolBar") << "ToolBar" << QRect(1, 1, 590, 22);
        QTest::newRow("imgIcon") << "imgIcon" << QRect(0, 2, 20, 18);
        QTest::newRow("btnFile") << "btnFile" << QRect(20, 2, 31, 18);
        QTest::newRow("btnEdit") << "btnEdit" << QRect(51, 2, 31, 18);
        QTest::newRow("btnKarbules") << "btnKarbules" << QRect(82, 2, 54, 18);
        QTest::newRow("btnOptions") << "btnOptions" << QRect(136, 2, 50, 18);
        QTest::newRow("btnHelp") << "btnHelp" << QRect(186, 2, 35, 18);
        QTest::newRow("btnBigSeparator") << "btnBigSeparator" << QRect(221, 2, 331, 18);
        QTest::newRow("btnMinimize") << "btnMinimize" << QRect(552, 2, 18, 18);
        QTest::newRow("btnClose") << "btnClose" << QRect(570, 2, 18, 18);
        QTest::newRow("pnlBack") << "pnlBack" << QRect(1, 24, 590, 356);
        QTest::newRow("mmKarbule") << "mmKarbule" << QRect(9, 2, 580, 352);
        QTest::newRow("pnlStatus") << "pnlStatus" << QRect(1, 381, 590, 22);
    }

    // No style is written to the settings, so these are the places in the terminal look, which is
    // the default. In the classic look the emblem is hidden and btnFile starts at 0 instead, as
    // styleSwitch() checks.
    void layout() {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* widget = window->findChild<QWidget*>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), place);
        QVERIFY(widget->isVisible());
    }

    // The letter after the ampersand is the one that Alt presses. In "Ka&rbules" it is R, so
    // moving the ampersand also changes which key altLetterPressesBarButton() must expect.
    void barButtons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("File") << "btnFile"
                              << "&File";
        QTest::newRow("Edit") << "btnEdit"
                              << "&Edit";
        QTest::newRow("Karbules") << "btnKarbules"
                                  << "Ka&rbules";
        QTest::newRow("Options") << "btnOptions"
                                 << "&Options";
        QTest::newRow("Help") << "btnHelp"
                              << "&Help";
    }

    void barButtons() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* button = window->findChild<QToolButton*>(name);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QVERIFY(button->autoRaise());
        // A button that took the focus on a click would draw it away from the karbule text, and
        // the keys typed next would go to the button.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }

    // Each item as name=caption=key: the key is the item's shortcut, which
    // the menu shows beside the caption, never typed into it.
    void menus_data() {
        // The items stand in menu order. A separator is written as its object name and "=-", and
        // an item without a key ends in a bare "=", so "mnCopy=&Copy=Ctrl+C" has three parts and
        // "mnAbout=&About...=" has an empty third one.
        QTest::addColumn<QString>("popup");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << "PopupFile"
                              << QStringList{"mnSaveKarbule=Save &karbule...=Ctrl+S",
                                             "N1=-",
                                             "mnCreateIndexes=&Create indexes...=",
                                             "mnSelectKarbuleFile=&Select karbule files...=",
                                             "mnAddCollections=&Add collections...=",
                                             "N2=-",
                                             "mnExit=E&xit=Q"};
        QTest::newRow("Edit") << "PopupEdit"
                              << QStringList{"mnCopy=&Copy=Ctrl+C",
                                             "mnSelectAll=Select &all=Ctrl+A", "N4=-",
                                             "mnFind=&Find...=Ctrl+F",
                                             "mnSearchAgain=&Search again=F3"};
        QTest::newRow("Karbules") << "PopupKarbules"
                                  << QStringList{
                                         "mnShowAnother=Show another &karbule=Space",
                                         "mnShowPrevious=Show &previous karbule=Backspace",
                                         "mnSearchCollections=&Search collections...=Ctrl+M",
                                         "N7=-",
                                         "mnAppendKarbule=&Append karbule to favorites=Ctrl+D",
                                         "mnShowFavorites=Show favo&rites=Ctrl+R",
                                         "mnEditFavorites=&Edit favorites...=",
                                         "N3=-",
                                         "mnResetKarbules=&Reset karbules=",
                                         "mnCollections=&Collections...=Ctrl+L"};
        QTest::newRow("Options") << "PopupOptions"
                                 << QStringList{"mnAlwaysOnTop=&Always on top=",
                                                "mnTerminalStyle=&Terminal style=", "N6=-",
                                                "mnSelectFavoritesFile=Select fa&vorites file...=",
                                                "mnOptions=&Options...=Ctrl+O"};
        QTest::newRow("Help") << "PopupHelp"
                              << QStringList{"mnViewReadme=View &Readme...=", "mnAbout=&About...="};
    }

    void menus() {
        QFETCH(QString, popup);
        QFETCH(QStringList, items);
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* menu = window->findChild<QMenu*>(popup);
        QVERIFY(menu);
        QStringList actual;
        // The menu is turned into the same text form as the rows and compared as one list, so a
        // missing, added or moved item fails just as a wrong caption does.
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                actual << action->objectName() + QStringLiteral("=-");
                continue;
            }
            // Without an argument, toString() gives the portable spelling of the key, so the rows
            // can say "Ctrl+S" whatever the platform would show in its menus.
            actual << action->objectName() + QLatin1Char('=') + action->text() + QLatin1Char('=') +
                          action->shortcut().toString();
            // Qt treats a menu opened by popup() as a context menu and leaves out the key of an
            // action whose property is off. Without this check the shortcut could exist and yet
            // not be seen.
            QVERIFY(action->isShortcutVisibleInContextMenu());
        }
        QCOMPARE(actual, items);
    }

    // A screen reader names an item by its caption alone and gives its key
    // apart, as the shortcut.
    void menuItemsAsAScreenReaderMeetsThem() {
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* menu = Child<QMenu>(window.get(), "PopupFile");
        // popup() returns at once, while exec() would wait here until the menu closed and the
        // checks below would never see it open.
        menu->popup(window->mapToGlobal(QPoint(0, 0)));
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(menu);
        QVERIFY(access);
        QStringList items;
        for (int i = 0; i < access->childCount(); ++i) {
            QAccessibleInterface* item = access->child(i);
            // Separators are children of the menu as well but have no caption to read, so they are
            // left out before the first and last items are looked at.
            if (item->role() == QAccessible::Separator) continue;
            items << item->text(QAccessible::Name) + QLatin1Char('|') +
                         item->text(QAccessible::Accelerator);
        }
        QCOMPARE(items.first(), QStringLiteral("Save karbule...|Ctrl+S"));
        QCOMPARE(items.last(), QStringLiteral("Exit|Q"));
        // In Qt a tab in an action's text sets off a key typed into the caption by hand. A reader
        // would then meet the key as part of the name, so no name may hold one.
        for (const QString& item : items)
            QVERIFY2(!item.contains(QLatin1Char('\t')), qPrintable(item));
        menu->close();
    }

    // Nothing is written to the settings first, so this fixes the defaults on which other tests
    // rely when they open a window straight away: topmost and in the terminal style.
    void checkItemsStartChecked() {
        TMainFixture fixture;
        auto window = fixture.Open();
        for (const char* name : {"mnAlwaysOnTop", "mnTerminalStyle"}) {
            auto* item = Child<QAction>(window.get(), name);
            QVERIFY(item->isCheckable());
            QVERIFY(item->isChecked());
        }
    }

    void menuOpensBelowButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("popup");
        QTest::addColumn<int>("left");
        QTest::newRow("File") << "btnFile"
                              << "PopupFile" << 20;
        QTest::newRow("Edit") << "btnEdit"
                              << "PopupEdit" << 51;
        QTest::newRow("Karbules") << "btnKarbules"
                                  << "PopupKarbules" << 82;
        QTest::newRow("Options") << "btnOptions"
                                 << "PopupOptions" << 136;
        QTest::newRow("Help") << "btnHelp"
                              << "PopupHelp" << 186;
    }

    void menuOpensBelowButton() {
        QFETCH(QString, button);
        QFETCH(QString, popup);
        QFETCH(int, left);
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* menu = window->findChild<QMenu*>(popup);
        window->findChild<QToolButton*>(button)->click();
        QVERIFY(menu->isVisible());
        // The left edge is the button's x within the bar, counted from the window's corner: 20 for
        // File. The height is the bar's top plus its height, 1 + 22 = 23, so the menu begins on
        // the first line under the bar.
        QCOMPARE(menu->pos(), window->mapToGlobal(QPoint(0, 0)) + QPoint(left, 23));
        menu->close();
    }

    // Each key in a window the desktop has activated, and once more where
    // the desktop activates no window (an X server without a window
    // manager), where the keys must run the same items.
    void keyTable_data() {
        // An empty target means that the key may run nothing at all. The receiver is the widget
        // that gets the key: the text area unless a row names fMain, which stands for the window
        // itself.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("active");
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int ctrl = Qt::ControlModifier;
        const int alt = Qt::AltModifier;
        const int meta = Qt::MetaModifier;
        // Adds each key twice, with and without an active window, under names that differ in their
        // ending. For "Esc" the rows are "Esc" and "Esc, no active window".
        const auto row = [](const char* name, Qt::Key key, int modifiers, const char* target,
                            const char* receiver = "mmKarbule") {
            for (bool active : {true, false})
                QTest::addRow("%s%s", name, active ? "" : ", no active window")
                    << int(key) << modifiers << QString::fromLatin1(receiver)
                    << QString::fromLatin1(target) << active;
        };
        row("Space", Qt::Key_Space, none, "mnShowAnother");
        row("Shift+Space", Qt::Key_Space, shift, "mnShowAnother");
        row("Ctrl+Space", Qt::Key_Space, ctrl, "mnShowAnother");
        row("Meta+Space", Qt::Key_Space, meta, "mnShowAnother");
        row("Backspace", Qt::Key_Backspace, none, "mnShowPrevious");
        row("Shift+Backspace", Qt::Key_Backspace, shift, "mnShowPrevious");
        row("Esc", Qt::Key_Escape, none, "btnMinimize");
        row("Shift+Esc", Qt::Key_Escape, shift, "btnMinimize");
        row("Q", Qt::Key_Q, none, "mnExit");
        row("Ctrl+Q", Qt::Key_Q, ctrl, "mnExit");
        row("Alt+Q", Qt::Key_Q, alt, "mnExit");
        row("F3", Qt::Key_F3, none, "mnSearchAgain");
        row("Shift+F3", Qt::Key_F3, shift, "mnSearchAgain");
        // Plain letters, Q apart, must run nothing. With Ctrl held, further modifiers make no
        // difference: Ctrl+S, Ctrl+Shift+S and Ctrl+Alt+S all save.
        row("S", Qt::Key_S, none, "");
        row("Shift+S", Qt::Key_S, shift, "");
        row("Ctrl+S", Qt::Key_S, ctrl, "mnSaveKarbule");
        row("Ctrl+Shift+S", Qt::Key_S, ctrl + shift, "mnSaveKarbule");
        row("Ctrl+Alt+S", Qt::Key_S, ctrl + alt, "mnSaveKarbule");
        row("Ctrl+Meta+Shift+S", Qt::Key_S, ctrl + meta + shift, "mnSaveKarbule");
        row("A", Qt::Key_A, none, "");
        row("Alt+A", Qt::Key_A, alt, "");
        row("Ctrl+A", Qt::Key_A, ctrl, "mnSelectAll");
        row("D", Qt::Key_D, none, "");
        row("Ctrl+D", Qt::Key_D, ctrl, "mnAppendKarbule");
        row("F", Qt::Key_F, none, "");
        row("Ctrl+F", Qt::Key_F, ctrl, "mnFind");
        // Alt with a bar letter presses the button, and Shift may be held too, but Ctrl may not:
        // Ctrl+Alt+H runs nothing, although Ctrl+Alt+S above still saves.
        row("Alt+F", Qt::Key_F, alt, "btnFile");
        row("Alt+Shift+H", Qt::Key_H, alt + shift, "btnHelp");
        row("Ctrl+Alt+H", Qt::Key_H, ctrl + alt, "");
        row("O", Qt::Key_O, none, "");
        row("Ctrl+O", Qt::Key_O, ctrl, "mnOptions");
        row("R", Qt::Key_R, none, "");
        row("Ctrl+R", Qt::Key_R, ctrl, "mnShowFavorites");
        // The Edit menu shows Ctrl+C beside mnCopy, yet the key must not trigger that item, since
        // the text area does the copying. keysGoOnToTextArea() checks that the copy does take
        // place.
        row("Ctrl+C is the text area's", Qt::Key_C, ctrl, "");
        row("X", Qt::Key_X, none, "");
        row("Enter", Qt::Key_Return, none, "");
        row("F3 to the window", Qt::Key_F3, none, "mnSearchAgain", "fMain");
        row("Ctrl+S to the window", Qt::Key_S, ctrl, "mnSaveKarbule", "fMain");
        row("S to the window", Qt::Key_S, none, "", "fMain");
    }

    // Each key runs its item (or presses its bar button) once, through the
    // item, and nothing else.
    void keyTable() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, receiver);
        QFETCH(QString, target);
        QFETCH(bool, active);
        TMainFixture fixture;
        auto window = fixture.Open();
        // Hiding the main window would not do, since it must still be there to get the key. A
        // second window is shown and destroyed instead, and both the active window and the focus
        // window are checked to be null, or the row would quietly repeat the active one.
        if (!active) {
            // Another window takes the activation and goes, and nothing
            // activates the main window again.
            auto other = std::make_unique<QWidget>();
            other->show();
            QTRY_VERIFY(other->isActiveWindow());
            other.reset();
            QVERIFY(!QApplication::activeWindow());
            QVERIFY(!QGuiApplication::focusWindow());
        }
        // Kept in step with spies: the spy at an index watches the source at the same index, and
        // the names at the end are looked up that way. An entry skipped in one list would put the
        // wrong names to the counts.
        QList<QObject*> sources;
        for (QMenu* menu : window->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (!action->isSeparator()) sources << action;
        for (const char* button :
             {"btnMinimize", "btnFile", "btnEdit", "btnKarbules", "btnOptions", "btnHelp"})
            sources << Child<QToolButton>(window.get(), button);
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        // The disconnect drops the connections whose receiver is the window and no others, so the
        // spies still hear the signals. With the work left in place, Q would close the window and
        // Ctrl+O would open a dialog in the middle of the test.
        for (QObject* source : sources) {
            // Only which item runs is looked at here, not its work.
            QObject::disconnect(source, nullptr, window.get(), nullptr);
            // Menu items report through triggered and bar buttons through clicked. The cast in the
            // other branch holds because the list is filled with actions and tool buttons alone.
            if (auto* action = qobject_cast<QAction*>(source))
                spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
            else
                spies.push_back(std::make_unique<QSignalSpy>(static_cast<QToolButton*>(source),
                                                             &QToolButton::clicked));
        }
        QWidget* to = receiver == QLatin1String("fMain") ? window.get()
                                                         : window->findChild<QWidget*>(receiver);
        QTest::keyClick(to, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        // A name is added once per signal, so an item that ran twice appears twice and differs
        // from the single expected name. This is how a key handled both by a shortcut and by a key
        // handler would show.
        QStringList ran;
        for (std::size_t i = 0; i < spies.size(); ++i)
            for (int n = 0; n < spies[i]->count(); ++n)
                ran << sources[qsizetype(i)]->objectName();
        QCOMPARE(ran, target.isEmpty() ? QStringList() : QStringList{target});
    }

    // Here the window's own connections stay, so real menus open, where keyTable() sees just the
    // button being pressed. K is tried because it begins the caption "Karbules" although R is the
    // marked letter.
    void altLetterPressesBarButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("popup");
        const int alt = Qt::AltModifier;
        QTest::newRow("Alt+F") << int(Qt::Key_F) << alt << "PopupFile";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << alt << "PopupEdit";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << alt << "PopupKarbules";
        QTest::newRow("Alt+O") << int(Qt::Key_O) << alt << "PopupOptions";
        QTest::newRow("Alt+H") << int(Qt::Key_H) << alt << "PopupHelp";
        QTest::newRow("Alt+Shift+H")
            << int(Qt::Key_H) << alt + int(Qt::ShiftModifier) << "PopupHelp";
        QTest::newRow("Alt+K opens nothing") << int(Qt::Key_K) << alt << "";
        QTest::newRow("H alone opens nothing") << int(Qt::Key_H) << int(Qt::NoModifier) << "";
        QTest::newRow("Ctrl+Alt+H opens nothing")
            << int(Qt::Key_H) << alt + int(Qt::ControlModifier) << "";
    }

    void altLetterPressesBarButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, popup);
        TMainFixture fixture;
        auto window = fixture.Open();
        QTest::keyClick(Child<QWidget>(window.get(), "mmKarbule"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        // Gathers every visible menu and not just the expected one, so a key that opened a second
        // menu would fail too.
        QStringList open;
        for (QMenu* menu : window->findChildren<QMenu*>())
            if (menu->isVisible()) open << menu->objectName();
        QCOMPARE(open, popup.isEmpty() ? QStringList() : QStringList{popup});
    }

    // With a screen reader attached, the Alt of Alt+O reaches the menu only
    // after the letter has opened it: the menu stays open for the keys typed
    // next. A later Alt of its own still closes it, as Qt's menus do.
    void lateAltOfTheOpeningKeysLeavesTheMenuOpen() {
        // The sequence is Alt+O, a late Alt press that must be ignored, its release, then Down,
        // which lands on the first item and shows that the menu still takes keys. The second Alt
        // press must close the menu, so the late one may be swallowed once and not for as long as
        // the menu is open.
        TMainFixture fixture;
        auto window = fixture.Open();
        QTest::keyClick(Child<QWidget>(window.get(), "mmKarbule"), Qt::Key_O, Qt::AltModifier);
        auto* menu = Child<QMenu>(window.get(), "PopupOptions");
        QVERIFY(menu->isVisible());
        // postEvent() takes ownership of the new event, so nothing here deletes it. Running the
        // event loop straight afterwards delivers it before the next check.
        const auto late = [menu](QEvent::Type type) {
            // As the accessibility bridge hands a key back: posted, not spontaneous.
            QCoreApplication::postEvent(menu, new QKeyEvent(type, Qt::Key_Alt, Qt::AltModifier));
            QCoreApplication::processEvents();
        };
        late(QEvent::KeyPress);
        QVERIFY(menu->isVisible());
        late(QEvent::KeyRelease);
        QTest::keyClick(menu, Qt::Key_Down);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->activeAction(), Child<QAction>(window.get(), "mnAlwaysOnTop"));
        late(QEvent::KeyPress);
        QVERIFY(!menu->isVisible());
        QVERIFY(!window->windowState().testFlag(Qt::WindowMinimized));
    }

    void keysGoOnToTextArea() {
        TMainFixture fixture;
        // Written with CR LF line ends and a "%" line between the karbules. The text area and the
        // clipboard must both give "first\nsecond\n": plain line feeds, without the separator
        // line.
        fixture.Select({fixture.WriteFile("k.txt", "first\r\nsecond\r\n%\r\nthird\r\n")});
        auto window = fixture.Open();
        auto* text = Child<QPlainTextEdit>(window.get(), "mmKarbule");
        // Emptied first, so that text left by something else cannot pass for the result of the
        // copy.
        QGuiApplication::clipboard()->clear();
        // The two keys take different routes: Ctrl+A runs mnSelectAll from the key table, while
        // Ctrl+C is left to the text area. The clipboard is right only if both have worked, one
        // after the other.
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("first\nsecond\n"));
        // The key table's keys change nothing in the read-only text.
        QTest::keyClick(text, Qt::Key_Backspace);
        QTest::keyClick(text, Qt::Key_Backspace);
        QCOMPARE(text->toPlainText(), QStringLiteral("first\nsecond\n"));
    }

    void escMinimizesInEitherStyle_data() {
        QTest::addColumn<bool>("terminal");
        QTest::newRow("terminal style") << true;
        QTest::newRow("classic style, button hidden") << false;
    }

    void escMinimizesInEitherStyle() {
        QFETCH(bool, terminal);
        TMainFixture fixture;
        fixture.WriteSetting("Classic terminal style", terminal ? "1" : "0");
        auto window = fixture.Open();
        // Confirms the case before the key is sent: in the classic style the bar's button is
        // hidden, and Esc has to minimise the window all the same.
        QCOMPARE(Child<QWidget>(window.get(), "btnMinimize")->isVisible(), terminal);
        QTest::keyClick(Child<QWidget>(window.get(), "mmKarbule"), Qt::Key_Escape);
        QVERIFY(window->windowState().testFlag(Qt::WindowMinimized));
    }

    void closeFromBarAndEmblem_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("double-click on the emblem") << "imgIcon";
        QTest::newRow("close button") << "btnClose";
        QTest::newRow("Exit item") << "mnExit";
    }

    void closeFromBarAndEmblem() {
        QFETCH(QString, how);
        TMainFixture fixture;
        auto window = fixture.Open();
        if (how == QLatin1String("imgIcon"))
            QTest::mouseDClick(Child<QWidget>(window.get(), "imgIcon"), Qt::LeftButton);
        else if (how == QLatin1String("btnClose"))
            Child<QToolButton>(window.get(), "btnClose")->click();
        else
            Child<QAction>(window.get(), "mnExit")->trigger();
        // Closing hides the window but does not destroy it here, because the test still owns it,
        // so asking it whether it is visible is valid.
        QVERIFY(!window->isVisible());
    }

    void dragMovesByScreenDelta_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("press");
        QTest::newRow("left button") << int(Qt::LeftButton) << int(QEvent::MouseButtonPress);
        QTest::newRow("right button") << int(Qt::RightButton) << int(QEvent::MouseButtonPress);
        // Qt reports the second press of a double-click as its own event.
        QTest::newRow("second press of a double-click")
            << int(Qt::LeftButton) << int(QEvent::MouseButtonDblClick);
    }

    // Offsets count from the point of the press and do not add up: after moves to (30, -12) and
    // then (25, 8) the window stands at start + (25, 8), not at start + (55, -4). Adding each move
    // to the last would pass the first check and fail the second.
    void dragMovesByScreenDelta() {
        QFETCH(int, button);
        QFETCH(int, press);
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* separator = Child<QWidget>(window.get(), "btnBigSeparator");
        const auto mouse = Qt::MouseButton(button);
        const QPoint start = window->pos();
        // Taken once, in screen coordinates, before anything moves. Mapping it again later would
        // give a point that has moved along with the window.
        const QPoint grip = separator->mapToGlobal(QPoint(40, 9));

        // Without a press, moving over the separator moves nothing.
        SendMouse(separator, QEvent::MouseMove, grip + QPoint(15, 15), mouse);
        QCOMPARE(window->pos(), start);

        SendMouse(separator, QEvent::Type(press), grip, mouse);
        SendMouse(separator, QEvent::MouseMove, grip + QPoint(30, -12), mouse);
        QCOMPARE(window->pos(), start + QPoint(30, -12));
        SendMouse(separator, QEvent::MouseMove, grip + QPoint(25, 8), mouse);
        QCOMPARE(window->pos(), start + QPoint(25, 8));
        SendMouse(separator, QEvent::MouseButtonRelease, grip + QPoint(25, 8), mouse);
        // The event still claims that the button is held, so this shows that the release ended the
        // drag, and not merely that moves without a button are ignored.
        SendMouse(separator, QEvent::MouseMove, grip + QPoint(90, 90), mouse);
        QCOMPARE(window->pos(), start + QPoint(25, 8));
    }

    // A desktop that lets no program place its own window (Wayland) gets
    // the drag handed over instead: the window never moves itself.
    void dragWhereTheDesktopPlacesWindows() {
        TMainFixture fixture;
        fixture.Desktop.PlacesWindows = false;
        auto window = fixture.Open();
        auto* separator = Child<QWidget>(window.get(), "btnBigSeparator");
        const QPoint start = window->pos();
        const QPoint grip = separator->mapToGlobal(QPoint(40, 9));
        // Followed by two moves, so that a window which handed over the press but still answered a
        // later move itself would be caught.
        SendMouse(separator, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        SendMouse(separator, QEvent::MouseMove, grip + QPoint(30, -12), Qt::LeftButton);
        SendMouse(separator, QEvent::MouseMove, grip + QPoint(60, 20), Qt::LeftButton);
        SendMouse(separator, QEvent::MouseButtonRelease, grip + QPoint(60, 20), Qt::LeftButton);
        QCOMPARE(window->pos(), start);
    }

    // The window comes back where it was, in either look, as long as that
    // place lies on one of the screens now attached; elsewhere, and where the
    // desktop places windows itself, it starts centred.
    void windowComesBackWhereItWas_data() {
        // The screens lie side by side, the second from x 1280 to 3200. At (3000, 400) a window
        // 592 wide runs past the right edge to 3592, but its corner is on a screen, so it is
        // restored. At x 4000 no screen is left. At (300, -10) most of the window would be
        // visible, yet its top lies above the screens and it starts centred.
        QTest::addColumn<QString>("terminalStyle");
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("placesWindows");
        QTest::addColumn<bool>("restored");
        const QPoint onFirst(300, 200), onSecond(1500, 100);
        QTest::newRow("terminal style") << "1" << onFirst << true << true;
        QTest::newRow("decorated") << "0" << onFirst << true << true;
        QTest::newRow("on the second screen") << "1" << onSecond << true << true;
        QTest::newRow("partly off the right edge") << "1" << QPoint(3000, 400) << true << true;
        QTest::newRow("on a screen gone since") << "1" << QPoint(4000, 100) << true << false;
        QTest::newRow("bar above the screens") << "0" << QPoint(300, -10) << true << false;
        QTest::newRow("a desktop that places windows") << "1" << onFirst << false << false;
    }

    void windowComesBackWhereItWas() {
        QFETCH(QString, terminalStyle);
        QFETCH(QPoint, stored);
        QFETCH(bool, placesWindows);
        QFETCH(bool, restored);
        const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
        // This fixture has no stored place, so the window it opens shows where a centred one lands
        // with the same screens and style. That spares the test from repeating the centring sum.
        TMainFixture unplaced;
        unplaced.Desktop.Screens = screens;
        unplaced.WriteSetting("Classic terminal style", terminalStyle.toStdString());
        const QPoint centred = unplaced.Open()->geometry().topLeft();

        TMainFixture fixture;
        fixture.Desktop.Screens = screens;
        fixture.Desktop.PlacesWindows = placesWindows;
        fixture.WriteSetting("Classic terminal style", terminalStyle.toStdString());
        fixture.WriteSetting("Left", QByteArray::number(stored.x()).toStdString());
        fixture.WriteSetting("Top", QByteArray::number(stored.y()).toStdString());
        auto window = fixture.Open();
        // geometry() leaves out the frame the desktop draws, so the same stored numbers apply to
        // the decorated window and the frameless one.
        QCOMPARE(window->geometry().topLeft(), restored ? stored : centred);

        // Stored at exit; where the desktop places windows, the keys stay.
        window->FormDestroy();
        karbules::TIniFile ini(PathBytes(fixture.IniFile()));
        // The default of -1 makes a missing key show up as a wrong place. Where the program places
        // the window, the file takes its present place, so a stored place that could not be used
        // is replaced by the centred one; otherwise both keys must keep their old values.
        QCOMPARE(
            QPoint(ini.ReadInteger("General", "Left", -1), ini.ReadInteger("General", "Top", -1)),
            placesWindows ? window->geometry().topLeft() : stored);
    }

    // Moved and closed, the window's place is what the file holds next time.
    void movedWindowStoresItsPlace() {
        TMainFixture fixture;
        fixture.Desktop.Screens = {QRect(0, 0, 1280, 1024)};
        {
            auto window = fixture.Open();
            // The two shifts differ in size and sign, so swapped or dropped coordinates cannot
            // pass by chance.
            window->move(window->pos() + QPoint(-37, 51));
            const QPoint place = window->geometry().topLeft();
            window->FormDestroy();
            karbules::TIniFile ini(PathBytes(fixture.IniFile()));
            QCOMPARE(QPoint(ini.ReadInteger("General", "Left", -1),
                            ini.ReadInteger("General", "Top", -1)),
                     place);
        }
        // Read again after the first window has been destroyed, so that anything its end might
        // still write is included. The next window must open at exactly these numbers.
        karbules::TIniFile ini(PathBytes(fixture.IniFile()));
        const QPoint stored(ini.ReadInteger("General", "Left", -1),
                            ini.ReadInteger("General", "Top", -1));
        QCOMPARE(fixture.Open()->geometry().topLeft(), stored);
    }

    void alwaysOnTopTwiceReturns() {
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* item = Child<QAction>(window.get(), "mnAlwaysOnTop");
        const QRect place = window->geometry();
        QVERIFY(IsTopmost(*window));
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!IsTopmost(*window));
        // In Qt, changing the flags of a shown widget through setWindowFlags() hides it. The
        // checks of visibility and place after each trigger would catch a switch made that way
        // without showing the window again.
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), place);
        item->trigger();
        QVERIFY(IsTopmost(*window));
        QVERIFY(window->isVisible());
        QCOMPARE(window->geometry(), place);
    }

    void savedTopmostAppliedWhenShown_data() {
        // Any number but 0 counts as on in these rows, so "2" does. "yes" is no number and gives
        // the default, which is on, and not 0.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("topmost");
        QTest::newRow("on") << "1" << true;
        QTest::newRow("2 reads as on") << "2" << true;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("a word gives the default") << "yes" << true;
    }

    void savedTopmostAppliedWhenShown() {
        QFETCH(QString, stored);
        QFETCH(bool, topmost);
        TMainFixture fixture;
        fixture.WriteSetting("Always on top", stored.toStdString());
        auto window = fixture.Open();
        QCOMPARE(IsTopmost(*window), topmost);
        QCOMPARE(Child<QAction>(window.get(), "mnAlwaysOnTop")->isChecked(), topmost);
    }

    // A desktop that keeps no window on top (Wayland) gets the item
    // disabled, with the reason as its tooltip; the stored choice survives.
    void alwaysOnTopWhereTheDesktopCannot_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("stored on") << "1";
        QTest::newRow("stored off") << "0";
    }

    void alwaysOnTopWhereTheDesktopCannot() {
        QFETCH(QString, stored);
        TMainFixture fixture;
        fixture.Desktop.StaysOnTop = false;
        fixture.WriteSetting("Always on top", stored.toStdString());
        auto window = fixture.Open();
        auto* item = Child<QAction>(window.get(), "mnAlwaysOnTop");
        QVERIFY(!item->isEnabled());
        // The item is unchecked even where "1" is stored. The value written at exit therefore
        // cannot be taken from the item's state, or the stored choice would turn to off; the last
        // check of this test guards that.
        QVERIFY(!item->isChecked());
        QVERIFY(item->toolTip().contains(QStringLiteral("Wayland")));
        // A QMenu shows no tooltips unless told to, so without this the reason set on the disabled
        // item would never be seen.
        QVERIFY(Child<QMenu>(window.get(), "PopupOptions")->toolTipsVisible());
        QVERIFY(!IsTopmost(*window));
        item->trigger();
        QVERIFY(!IsTopmost(*window));
        // A file dialog leaves the window alone as well.
        Run(window.get(), "mnSaveKarbule");
        QVERIFY(!IsTopmost(*window));

        window->FormDestroy();
        karbules::TIniFile ini(PathBytes(fixture.IniFile()));
        QCOMPARE(QString::fromStdString(ini.ReadString("General", "Always on top", "")), stored);
    }

    void styleSwitch() {
        TMainFixture fixture;
        auto window = fixture.Open();
        auto* item = Child<QAction>(window.get(), "mnTerminalStyle");
        const QRect client = window->geometry();
        const QStringList titleControls{"imgIcon", "btnMinimize", "btnClose"};
        // The window starts in the terminal style, so the first pass switches nothing and checks
        // the starting state. The three after it go to classic, back, and to classic again, which
        // would show anything left over from an earlier switch.
        for (bool terminal : {true, false, true, false}) {
            if (item->isChecked() != terminal) item->trigger();
            QCOMPARE(IsFrameless(*window), terminal);
            QVERIFY(IsTopmost(*window));
            // The classic window has a minimize box but no maximize box.
            QCOMPARE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), !terminal);
            QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            QVERIFY(window->isVisible());
            // The client area must stay put in both looks: the frame is added around it or taken
            // away, while the inner corner and size do not change.
            QCOMPARE(window->geometry(), client);
            for (const QString& name : titleControls)
                QCOMPARE(window->findChild<QWidget*>(name)->isVisible(), terminal);
            // The hidden emblem takes no room in the bar's row.
            QCOMPARE(Child<QWidget>(window.get(), "btnFile")->x(), terminal ? 20 : 0);
        }
    }

    // Style switches, topmost changes, file dialogs and minimising work on
    // the one native window the program started with: a new one would lose
    // its layer, its place and the find dialog's attachment to it.
    void windowChangesKeepTheNativeWindow_data() {
        // Each word is one action of the test below. The find row opens the dialog, puts a file
        // dialog and a style switch in between, and opens it again, to see that the dialog stays
        // attached to the same native window.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("style") << QStringList{"style", "style", "style"};
        QTest::newRow("topmost") << QStringList{"topmost", "topmost", "topmost"};
        QTest::newRow("file dialog") << QStringList{"save", "topmost", "save"};
        QTest::newRow("minimise, restore, style")
            << QStringList{"minimize", "restore", "style", "style"};
        QTest::newRow("find, save, find") << QStringList{"find", "save", "find", "style", "find"};
    }

    void windowChangesKeepTheNativeWindow() {
        QFETCH(QStringList, steps);
        TMainFixture fixture;
        auto window = fixture.Open();
        // The native handle exists once the window has been shown. Both the pointer and the window
        // id are kept, since Qt could keep its QWindow and still make a new platform window under
        // it.
        QWindow* native = window->windowHandle();
        QVERIFY(native);
        const WId id = window->winId();
        const QRect place = window->geometry();
        auto* topmost = Child<QAction>(window.get(), "mnAlwaysOnTop");
        THideCounter hidden;
        // Installed after Open(), so the events of the first showing are not counted. The counter
        // is declared after the window and so is destroyed before it; Qt then drops the filter by
        // itself.
        window->installEventFilter(&hidden);
        for (const QString& step : steps) {
            hidden.Count = 0;
            if (step == QLatin1String("style")) Run(window.get(), "mnTerminalStyle");
            if (step == QLatin1String("topmost")) Run(window.get(), "mnAlwaysOnTop");
            if (step == QLatin1String("save")) Run(window.get(), "mnSaveKarbule");
            if (step == QLatin1String("find")) Run(window.get(), "mnFind");
            if (step == QLatin1String("minimize")) window->showMinimized();
            if (step == QLatin1String("restore")) window->showNormal();
            // Only minimising hides the window; nothing gives it a new one.
            if (step != QLatin1String("minimize") && step != QLatin1String("restore"))
                QCOMPARE(hidden.Count, 0);
            QCOMPARE(window->windowHandle(), native);
            QCOMPARE(window->winId(), id);
            QCOMPARE(window->geometry(), place);
            // Compared with the item and not with a fixed value, because the topmost steps flip
            // it. The widget, the native flags and the checked item must agree after every step,
            // including the file dialogs.
            QCOMPARE(IsTopmost(*window), topmost->isChecked());
            QCOMPARE(native->flags().testFlag(Qt::WindowStaysOnTopHint), topmost->isChecked());
            QCOMPARE(native->flags().testFlag(Qt::FramelessWindowHint), IsFrameless(*window));
            QCOMPARE(window->isMinimized(), step == QLatin1String("minimize"));
            // The find dialog is made when first opened.
            auto* dialog = Child<QWidget>(window.get(), "dlgFind");
            // The pointer is null until a find step has made the dialog, and a hidden dialog need
            // not have an attachment to compare, so both cases are passed over.
            if (dialog && dialog->isVisible())
                QCOMPARE(dialog->windowHandle()->transientParent(), native);
        }
    }

    void colours_data() {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("active");
        QTest::newRow("terminal, active") << true << true;
        QTest::newRow("terminal, inactive") << true << false;
        QTest::newRow("classic, active") << false << true;
        QTest::newRow("classic, inactive") << false << false;
    }

    // Every stored and system colour is different, so a palette entry filled from the wrong source
    // fails. The terminal look must use the stored colours and the classic one the system's,
    // whichever of the two sets the other look would use.
    void colours() {
        QFETCH(bool, terminal);
        QFETCH(bool, active);
        TMainFixture fixture;
        fixture.WriteSetting("Classic terminal style", terminal ? "1" : "0");
        // The settings hold colours as decimal numbers: 0x010203 is written as 66051.
        fixture.WriteSetting("Window background color", std::to_string(0x010203));
        fixture.WriteSetting("Window font color", std::to_string(0x040506));
        fixture.WriteSetting("Background color", std::to_string(0x070809));
        fixture.WriteSetting("Font color", std::to_string(0x0A0B0C));
        fixture.WriteSetting("Inactive color", std::to_string(0x0D0E0F));
        const QColor sysWindow(250, 240, 230), sysText(20, 30, 40), sysFace(200, 201, 202);
        fixture.Desktop.SystemColors[TSystemColor::Window] = sysWindow;
        fixture.Desktop.SystemColors[TSystemColor::WindowText] = sysText;
        fixture.Desktop.SystemColors[TSystemColor::BtnFace] = sysFace;
        auto window = fixture.Open();
        if (active) {
            // Both branches wait for the change to arrive, since activation is reported through
            // the event loop and a colour read too early would belong to the earlier state.
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window.get()));
        } else {
            QApplication::setActiveWindow(nullptr);
            QTRY_VERIFY(!window->isActiveWindow());
        }

        auto* text = Child<QWidget>(window.get(), "mmKarbule");
        auto* bar = Child<QWidget>(window.get(), "ToolBar");
        // In the terminal look the frame takes "Font color", the same as the bar's captions. In
        // the classic look it is a fixed grey, not one of the system colours set above.
        const QColor frame = terminal ? ToQColor(0x0A0B0C) : QColor(128, 128, 128);
        // Only the terminal bar depends on activation; the classic bar has the same face colour in
        // both states, so its two rows expect equal results.
        const QColor barColor = terminal ? ToQColor(active ? 0x070809 : 0x0D0E0F) : sysFace;
        QCOMPARE(RoleColor(text, QPalette::Text), terminal ? ToQColor(0x040506) : sysText);
        QCOMPARE(RoleColor(Child<QWidget>(window.get(), "lblStatus"), QPalette::WindowText),
                 terminal ? ToQColor(0x040506) : sysText);
        QCOMPARE(RoleColor(text, QPalette::Base), terminal ? ToQColor(0x010203) : sysWindow);
        QCOMPARE(RoleColor(Child<QWidget>(window.get(), "pnlBack"), QPalette::Window),
                 terminal ? ToQColor(0x010203) : sysWindow);
        QCOMPARE(RoleColor(Child<QWidget>(window.get(), "pnlStatus"), QPalette::Window),
                 terminal ? ToQColor(0x010203) : sysFace);
        QCOMPARE(RoleColor(window.get(), QPalette::Window), frame);
        QCOMPARE(RoleColor(bar, QPalette::Window), barColor);
        for (const char* name : {"btnFile", "btnEdit", "btnKarbules", "btnOptions", "btnHelp",
                                 "btnMinimize", "btnClose"})
            QCOMPARE(RoleColor(Child<QWidget>(window.get(), name), QPalette::ButtonText),
                     terminal ? ToQColor(0x0A0B0C) : sysText);
    }

    void defaultColoursAreWhiteFramesOnBlack() {
        TMainFixture fixture;
        auto window = fixture.Open();
        // The window's own background is what shows in the one-pixel lines between the panels, so
        // this is the colour of the frames. The text is a light grey and not the frames' white.
        QCOMPARE(RoleColor(window.get(), QPalette::Window), QColor(Qt::white));
        QCOMPARE(RoleColor(Child<QWidget>(window.get(), "mmKarbule"), QPalette::Base),
                 QColor(Qt::black));
        QCOMPARE(RoleColor(Child<QWidget>(window.get(), "mmKarbule"), QPalette::Text),
                 QColor(0xE0, 0xE0, 0xE0));
    }

    void activationColours_data() {
        QTest::addColumn<bool>("terminal");
        QTest::newRow("terminal") << true;
        QTest::newRow("classic") << false;
    }

    void activationColours() {
        QFETCH(bool, terminal);
        TMainFixture fixture;
        fixture.WriteSetting("Classic terminal style", terminal ? "1" : "0");
        const QColor face(11, 22, 33);
        fixture.Desktop.SystemColors[TSystemColor::BtnFace] = face;
        auto window = fixture.Open();
        auto* bar = Child<QWidget>(window.get(), "ToolBar");
        auto* text = Child<QWidget>(window.get(), "mmKarbule");
        const QColor textBg = RoleColor(text, QPalette::Base);
        // No colours are written in this test, so a default-constructed TSettings holds the same
        // values as the window. Should a default change, the expectation follows it.
        const karbules::TSettings defaults;

        // The signal is emitted by hand, so the bar must react to the application's state as such,
        // without any window gaining or losing activation. Inactive comes first and active second,
        // to check both directions.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(RoleColor(bar, QPalette::Window),
                 terminal ? ToQColor(defaults.BarInactiveColor) : face);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(RoleColor(bar, QPalette::Window), terminal ? ToQColor(defaults.BarBgColor) : face);
        // Compared with the colour read before the signals: the change of state is for the bar
        // alone, and the karbule's background has to come through it untouched.
        QCOMPARE(RoleColor(text, QPalette::Base), textBg);
    }
};

// QTEST_MAIN creates the QApplication that widgets need. The class with Q_OBJECT is defined in
// this source file, so its generated .moc has to be included here, after the class.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
