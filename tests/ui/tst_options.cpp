/*
 * Tests the TfOptions dialog by driving its real widgets with simulated clicks, keys and pastes,
 * while a scripted desktop answers the colour dialog and records each request for it. Test data
 * flows from a settings record through LoadSettings into the controls, and back through
 * StoreSettings or EditOptions. Most ending tests go through EditOptions, whose callback plays the
 * user and returns the dialog's result. The tests share a desktop and an owner window, which init
 * rebuilds before each row. Colour answers have to be queued before the click or key that uses
 * them.
 */
#include "controls/NumberEdit.h"
#include "platform/ScriptedDesktop.h"
#include "text/KarbuleError.h"
#include "ui/ColorConvert.h"
#include "ui/Options.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <array>

using karbules::TColor;
using karbules::TScriptedDesktop;
using karbules::TSettings;
using karbules::TSystemColor;

namespace {

// How the user ends the dialog.
enum class TEnd { OkButton, EnterKey, CancelButton, EscKey, CloseWindow };

// How a text reaches the delay box.
enum class TEntry { Typed, Pasted };

// The colour fields in the order of their panels.
struct TColorField {
    // Object name of the panel, used to find the widget and also as the name of the data row.
    const char* Panel;
    // Pointer to the record's member, so one test body can read or write whichever colour its row
    // selects.
    TColor TSettings::*Field;
};
// Data rows carry an index into this table, for example 3 for pnlBarFontColor. Reordering it
// changes which panel the fixed indices in panelKeys_data and colorChoice_data test.
constexpr std::array<TColorField, 5> ColorFields{{
    {"pnlBgColor", &TSettings::WindowBgColor},
    {"pnlFontColor", &TSettings::WindowFontColor},
    {"pnlBarBgColor", &TSettings::BarBgColor},
    {"pnlBarFontColor", &TSettings::BarFontColor},
    {"pnlBarInactiveColor", &TSettings::BarInactiveColor},
}};

// A record in which every option differs from the defaults and from the
// changes the tests make.
TSettings SampleSettings() {
    TSettings settings;
    settings.Pondered = false;
    settings.StartWithWindows = true;
    settings.StartupDelay = 2500;
    // A TColor holds red in its lowest byte and blue in its highest. These three values therefore
    // set red, green and blue alone, so a swapped channel or a swapped field shows up as a
    // different colour.
    settings.WindowBgColor = 0x000001;
    settings.WindowFontColor = 0x000200;
    settings.BarBgColor = 0x030000;
    settings.BarFontColor = 0x102030;
    settings.BarInactiveColor = 0x405060;
    settings.NotifyAtLogin = true;
    return settings;
}

// Compares the nine options that SampleSettings sets. The interval, font, colour scheme and tray
// options are compared in desktopOptionsRoundTrip instead.
bool SameSettings(const TSettings& a, const TSettings& b) {
    return a.Pondered == b.Pondered && a.StartWithWindows == b.StartWithWindows &&
           a.StartupDelay == b.StartupDelay && a.WindowBgColor == b.WindowBgColor &&
           a.WindowFontColor == b.WindowFontColor && a.BarBgColor == b.BarBgColor &&
           a.BarFontColor == b.BarFontColor && a.BarInactiveColor == b.BarInactiveColor &&
           a.NotifyAtLogin == b.NotifyAtLogin;
}

// Gives null when the dialog has no child with both this name and this type; the helpers below
// dereference the result unchecked, so a renamed control crashes them instead of failing a
// comparison.
template <typename T> T* Child(QWidget& dialog, const char* name) {
    return dialog.findChild<T*>(QLatin1String(name));
}

// Reads the palette entry that the panel fills itself with, so no painting is needed and the
// dialog may still be hidden.
QColor PanelColor(QWidget& dialog, const char* name) {
    return Child<QFrame>(dialog, name)->palette().color(QPalette::Window);
}

// Clicks the centre of the panel. The colour dialog is answered inside the click, so the new
// colour can be read as soon as this returns.
void ClickPanel(QWidget& dialog, const char* name) {
    QTest::mouseClick(Child<QFrame>(dialog, name), Qt::LeftButton);
}

// On its box: Qt takes clicks only on the box and the caption's text.
void ClickCheckBox(QWidget& dialog, const char* name) {
    auto* box = Child<QCheckBox>(dialog, name);
    // Six pixels from the left edge and halfway down: a check box 17 pixels high is clicked at (6,
    // 8).
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

// Replaces the whole content of the delay box. Typing sends key events, which the box can refuse
// one by one, while pasting hands it the text in one piece; delayText relies on that difference.
void EnterDelay(QWidget& dialog, const QString& text, TEntry entry) {
    auto* edit = Child<TNumberEdit>(dialog, "edDelay");
    edit->setFocus();
    edit->selectAll();
    if (entry == TEntry::Pasted) {
        // Goes through the application's real clipboard, so whatever was there before is lost.
        QApplication::clipboard()->setText(text);
        edit->paste();
        return;
    }
    // Clears the selected text first. With an empty text no key follows, and without this step the
    // old delay would stay in the box.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Ends the dialog the way a user would and leaves the outcome in dialog.result(). The dialog has
// to be shown first for the clicks and keys to behave as they do for a user.
void EndDialog(TfOptions& dialog, TEnd end) {
    // Keys go to the widget that has the focus. On a colour panel Enter would open the colour
    // dialog instead of ending this one, so callers must not leave the focus there.
    QWidget* focus = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
    switch (end) {
    case TEnd::OkButton:
        QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
        break;
    case TEnd::EnterKey:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case TEnd::CancelButton:
        QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
        break;
    case TEnd::EscKey:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    case TEnd::CloseWindow:
        dialog.close();
        break;
    }
}

} // namespace

// These declarations let the enums travel through QTest columns and QFETCH. They have to stand
// outside any namespace and before the first use of the types as columns.
Q_DECLARE_METATYPE(TEnd)
Q_DECLARE_METATYPE(TEntry)
Q_DECLARE_METATYPE(TSystemColor)

class TOptionsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, and again before each data row of one.
    void init();

    // Qt Test finds the private slots by itself and pairs a slot with the one of the same name
    // ending in _data, which fills its table of rows.
    void window();
    void controls_data();
    void controls();
    void colorPanels_data();
    void colorPanels();
    void tabOrder();
    void panelKeys_data();
    void panelKeys();
    void panelShowsFocus_data();
    void panelShowsFocus();
    void standsAboveTopmostOwner();

    void fillsFromRecord();
    void endings_data();
    void endings();
    void delayText_data();
    void delayText();
    void delayShownAsNumberNextTime();
    void colorChoice_data();
    void colorChoice();
    void freedWhenTheRunFails();

    void customColorPresets_data();
    void customColorPresets();
    void customColorsKeptWithinOneDialog();
    void customColorsAfreshForEachDialog();
    void desktopOptionsRoundTrip();
    void showEveryText_data();
    void showEveryText();
    void keepRunningNeedsTheIcon();

private:
    // Stands in for the desktop: it hands out the queued ColorAnswers, supplies system colours,
    // keeps the custom colour slots and records calls.
    TScriptedDesktop FDesktop;
    // Parent of the dialogs. Dialogs built on the stack are destroyed at the end of their test,
    // before init replaces this widget, so the parent does not delete them a second time.
    std::unique_ptr<QWidget> FOwner;
};

void TOptionsTest::init() {
    // Starting from a new object drops the recorded calls, unused colour answers and custom
    // colours of the previous row.
    FDesktop = TScriptedDesktop();
    // Distinct desktop colours, so that each preset can be told apart.
    const std::pair<TSystemColor, QColor> colors[] = {
        {TSystemColor::Window, QColor(1, 1, 1)},
        {TSystemColor::WindowText, QColor(2, 2, 2)},
        {TSystemColor::BtnFace, QColor(3, 3, 3)},
        {TSystemColor::BtnText, QColor(4, 4, 4)},
        {TSystemColor::Highlight, QColor(5, 5, 5)},
        {TSystemColor::HighlightText, QColor(6, 6, 6)},
        {TSystemColor::ActiveCaption, QColor(7, 7, 7)},
        {TSystemColor::CaptionText, QColor(8, 8, 8)},
        {TSystemColor::AppWorkspace, QColor(9, 9, 9)},
    };
    for (const auto& [which, color] : colors)
        FDesktop.SystemColors.insert(which, color);
    FOwner = std::make_unique<QWidget>();
    FOwner->setWindowTitle(QStringLiteral("Karbules"));
}

// Checks the window as the constructor leaves it: nothing is loaded and the dialog is not shown.
void TOptionsTest::window() {
    TfOptions dialog(FOwner.get(), FDesktop);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(dialog.size(), QSize(332, 388));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // 8 points, or less where a caption would not fit its box: one size for all.
    QVERIFY(dialog.font().pointSizeF() <= 8 && dialog.font().pointSizeF() >= 6);
    // Each label and check box must use the dialog's font and be at least as wide as its text
    // needs, so a longer caption or a wider font fails here and not as clipped text on screen.
    for (QWidget* caption : dialog.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(caption) && !qobject_cast<QCheckBox*>(caption)) continue;
        QCOMPARE(caption->font().pointSizeF(), dialog.font().pointSizeF());
        QVERIFY2(caption->sizeHint().width() <= caption->width(),
                 qPrintable(caption->objectName()));
    }
    // Having a parent would normally make a widget part of it; the dialog has to be a window of
    // its own and still belong to the owner.
    QVERIFY(dialog.isWindow());
    QCOMPARE(dialog.parentWidget(), FOwner.get());
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));

    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Two pixels of slack cover the rounding when an even width or height is halved.
    QVERIFY((dialog.geometry().center() - screenCentre).manhattanLength() <= 2);
}

void TOptionsTest::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    // The name serves both as the row's name and as the object name to look up. The ampersand in a
    // caption marks its shortcut letter and is part of the text compared.
    const auto row = [](const char* name, QRect geometry, const char* caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry
                            << QString::fromLatin1(caption);
    };
    row("Bevel1", QRect(5, 5, 322, 201), "");
    row("cbKarbulesPondered", QRect(15, 15, 271, 17),
        "&Karbules appearing probability according to files size");
    row("cbStartWithWindows", QRect(15, 40, 271, 17), "&Start at login");
    row("lblDelay", QRect(15, 65, 248, 13), "&Delay when the program starts at login (in ms):");
    row("edDelay", QRect(270, 60, 46, 21), "5000");
    row("cbNotifyAtLogin", QRect(15, 90, 301, 17),
        "Show a &notification at login instead of the window");
    row("lblBgColor", QRect(15, 120, 87, 13), "Background color:");
    row("pnlBgColor", QRect(130, 115, 41, 21), "");
    row("lblFontColor", QRect(195, 120, 50, 13), "Font color:");
    row("pnlFontColor", QRect(275, 115, 41, 21), "");
    row("lblBarBgColor", QRect(15, 150, 105, 13), "Bar background color:");
    row("pnlBarBgColor", QRect(130, 145, 41, 21), "");
    row("lblBarFontColor", QRect(195, 150, 66, 13), "Bar font color:");
    row("pnlBarFontColor", QRect(275, 145, 41, 21), "");
    row("lblInactiveColor", QRect(15, 180, 85, 13), "Bar inactive color:");
    row("pnlBarInactiveColor", QRect(130, 175, 41, 21), "");
    row("Bevel2", QRect(5, 211, 322, 137), "");
    row("lblShowEvery", QRect(15, 221, 248, 13), "Show another karbule &every (minutes, 0 never):");
    row("edShowEvery", QRect(270, 216, 46, 21), "0");
    row("lblFontName", QRect(15, 249, 87, 13), "Karbule &font:");
    row("btnFontName", QRect(130, 244, 186, 23), "Default");
    row("cbFollowColorScheme", QRect(15, 276, 301, 17),
        "Follow the desktop's &light or dark (classic look)");
    row("cbTrayIcon", QRect(15, 301, 301, 17), "Show an icon in the t&ray");
    row("cbKeepRunningInTray", QRect(15, 326, 301, 17),
        "Kee&p running in the tray when the window closes");
    row("btnOK", QRect(79, 355, 75, 25), "&OK");
    row("btnCancel", QRect(179, 355, 75, 25), "&Cancel");
}

void TOptionsTest::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TfOptions dialog(FOwner.get(), FDesktop);
    // The texts expected in the boxes and on the font button, such as 5000, 0 and Default, come
    // from a default record.
    dialog.LoadSettings(TSettings());
    auto* widget = dialog.findChild<QWidget*>(name);
    QVERIFY(widget);
    // Geometry is relative to the parent, so the expected positions hold only while each control
    // sits directly on the dialog.
    QCOMPARE(widget->parentWidget(), &dialog);
    QCOMPARE(widget->geometry(), geometry);
    // Reads the text through the property system, which works alike for labels, boxes and buttons.
    // A frame has no such property and yields an empty string, matching the empty captions in the
    // table.
    QCOMPARE(widget->property("text").toString(), caption);
}

void TOptionsTest::colorPanels_data() {
    QTest::addColumn<int>("field");
    for (int i = 0; i < int(ColorFields.size()); ++i)
        QTest::newRow(ColorFields[i].Panel) << i;
}

// Takes one panel through its loaded colour, its look, and its use by a screen reader.
void TOptionsTest::colorPanels() {
    QFETCH(int, field);

    TfOptions dialog(FOwner.get(), FDesktop);
    const TSettings settings = SampleSettings();
    dialog.LoadSettings(settings);
    auto* panel = Child<QFrame>(dialog, ColorFields[field].Panel);
    QVERIFY(panel);
    QCOMPARE(FromQColor(panel->palette().color(QPalette::Window)),
             settings.*ColorFields[field].Field);
    // Without automatic filling, the palette colour compared above would not be painted at all.
    QVERIFY(panel->autoFillBackground());
    QCOMPARE(panel->frameShadow(), QFrame::Raised);
    QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
    // Tab reaches it, a click does not take the focus there.
    QCOMPARE(panel->focusPolicy(), Qt::TabFocus);

    // A screen reader finds it by name and presses it.
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(panel);
    QVERIFY(access);
    QCOMPARE(access->role(), QAccessible::Button);
    QVERIFY(access->text(QAccessible::Name).endsWith(QStringLiteral("color")));
    QVERIFY(!access->text(QAccessible::Description).isEmpty());
    QAccessibleActionInterface* actions = access->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    const QColor chosen(0x12, 0x34, 0x56);
    FDesktop.ColorAnswers = {chosen};
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The press is answered before the colour dialog runs: the dialog is
    // modal, and a reader waiting for the answer would give up.
    QVERIFY(FDesktop.CallsOf(QStringLiteral("ChooseColor")).isEmpty());
    // Runs the event loop until the postponed press has opened the colour dialog, or fails after
    // the timeout.
    QTRY_COMPARE(FDesktop.CallsOf(QStringLiteral("ChooseColor")).size(), 1);
    QCOMPARE(panel->palette().color(QPalette::Window), chosen);
    // The accessible value follows the new colour as text, here #123456.
    QCOMPARE(access->text(QAccessible::Value), chosen.name());
}

void TOptionsTest::tabOrder() {
    TfOptions dialog(FOwner.get(), FDesktop);
    // Showing the dialog gives the focus to the first control in the tab order. That control is
    // both the start and the end of the loop below.
    dialog.show();
    QCOMPARE(dialog.focusWidget(), Child<QWidget>(dialog, "cbKarbulesPondered"));

    QStringList order;
    QWidget* widget = dialog.focusWidget();
    do {
        // The chain also holds labels and the dialog itself, which Tab skips. The policy says
        // nothing about being enabled, so cbKeepRunningInTray is listed even while it is disabled.
        if (widget->focusPolicy() & Qt::TabFocus) order.append(widget->objectName());
        // The focus chain is a ring, so the walk is sure to come back to its starting point.
        widget = widget->nextInFocusChain();
    } while (widget != dialog.focusWidget());
    QCOMPARE(order, QStringList({"cbKarbulesPondered", "cbStartWithWindows", "edDelay",
                                 "cbNotifyAtLogin", "pnlBgColor", "pnlFontColor", "pnlBarBgColor",
                                 "pnlBarFontColor", "pnlBarInactiveColor", "edShowEvery",
                                 "btnFontName", "cbFollowColorScheme", "cbTrayIcon",
                                 "cbKeepRunningInTray", "btnOK", "btnCancel"}));
}

void TOptionsTest::panelKeys_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("colorConfirmed");

    // The first number is an index into ColorFields, so these rows cover four different panels. Qt
    // reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so both
    // need a row.
    QTest::newRow("Space, chosen") << 0 << int(Qt::Key_Space) << true;
    QTest::newRow("Enter, chosen") << 3 << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter, chosen") << 4 << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter, colour dialog cancelled") << 1 << int(Qt::Key_Return) << false;
}

// Space or Enter on a panel that has the focus opens the colour dialog, as
// a click does; Enter there does not end the Options dialog.
void TOptionsTest::panelKeys() {
    QFETCH(int, field);
    QFETCH(int, key);
    QFETCH(bool, colorConfirmed);

    TfOptions dialog(FOwner.get(), FDesktop);
    dialog.LoadSettings(SampleSettings());
    dialog.show();
    // QApplication::focusWidget() names a widget only in the active window, so the window has to
    // be active before the focus is set and checked.
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* panel = Child<QFrame>(dialog, ColorFields[field].Panel);
    const QColor old = PanelColor(dialog, ColorFields[field].Panel);
    const QColor chosen(0x21, 0x43, 0x65);
    // An empty answer stands for a cancelled colour dialog.
    FDesktop.ColorAnswers = {colorConfirmed ? std::optional<QColor>(chosen) : std::nullopt};
    panel->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), panel);

    QTest::keyClick(panel, Qt::Key(key));
    // Unlike the accessible press, a key opens the colour dialog at once, so the call is already
    // recorded here.
    const auto calls = FDesktop.CallsOf(QStringLiteral("ChooseColor"));
    QCOMPARE(calls.size(), 1);
    // The recorded colour is the one the colour dialog was opened with, which must be the panel's
    // colour before the choice.
    QCOMPARE(calls[0].Color, old);
    QCOMPARE(PanelColor(dialog, ColorFields[field].Panel), colorConfirmed ? chosen : old);
    // A result of 0 is what an open dialog has, but also what a rejected one has. Only together
    // with the visible window does it show that Enter did not end the dialog.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);

    // Other keys, and the press keys with a modifier, do not press it.
    for (const auto& [other, modifiers] :
         {std::pair{Qt::Key_A, Qt::KeyboardModifiers()},
          std::pair{Qt::Key_Space, Qt::KeyboardModifiers(Qt::ControlModifier)}})
        QTest::keyClick(panel, other, modifiers);
    // Still the single call from the first key.
    QCOMPARE(FDesktop.CallsOf(QStringLiteral("ChooseColor")).size(), 1);
}

// The focus shows on the panel itself, dark or light, so a keyboard user
// sees which colour Space would change.
void TOptionsTest::panelShowsFocus_data() {
    QTest::addColumn<QColor>("color");
    QTest::newRow("black") << QColor(Qt::black);
    QTest::newRow("white") << QColor(Qt::white);
    QTest::newRow("mid grey") << QColor(128, 128, 128);
}

// Compares two pictures of the same panel, taken without and with the focus.
void TOptionsTest::panelShowsFocus() {
    QFETCH(QColor, color);
    TfOptions dialog(FOwner.get(), FDesktop);
    TSettings settings = SampleSettings();
    settings.WindowBgColor = FromQColor(color);
    dialog.LoadSettings(settings);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* panel = Child<QFrame>(dialog, "pnlBgColor");

    // Has to be taken before the focus moves; until then the focus is on the first control, not on
    // this panel.
    const QImage unfocused = panel->grab().toImage();
    panel->setFocus(Qt::TabFocusReason);
    QVERIFY(panel->hasFocus());
    const QImage focused = panel->grab().toImage();
    // Inside the frame the unfocused panel is its colour alone.
    const QRect inside = panel->contentsRect().adjusted(1, 1, -1, -1);
    int changed = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            QCOMPARE(unfocused.pixelColor(x, y), color);
            if (focused.pixelColor(x, y) != color) ++changed;
        }
    // Asks for at least as many changed pixels as one row is wide: with 37 pixels across, 37 must
    // differ. A few stray pixels would not be a visible focus mark.
    QVERIFY2(changed >= inside.width(), qPrintable(QString::number(changed)));
}

void TOptionsTest::standsAboveTopmostOwner() {
    // Changing a window flag hides a window that is already shown, so the flag is set before
    // show().
    FOwner->setWindowFlag(Qt::WindowStaysOnTopHint);
    FOwner->show();
    TfOptions dialog(FOwner.get(), FDesktop);
    dialog.show();
    // The native window exists only once the dialog has been shown. Its transient parent tells the
    // window system to keep it above the owner, even when the owner stays on top.
    QVERIFY(dialog.windowHandle());
    QCOMPARE(dialog.windowHandle()->transientParent(), FOwner->windowHandle());
}

// Covers the way from the record into the controls; endings covers the way back.
void TOptionsTest::fillsFromRecord() {
    const TSettings settings = SampleSettings();
    TfOptions dialog(FOwner.get(), FDesktop);
    dialog.LoadSettings(settings);
    QCOMPARE(Child<QCheckBox>(dialog, "cbKarbulesPondered")->isChecked(), settings.Pondered);
    QCOMPARE(Child<QCheckBox>(dialog, "cbStartWithWindows")->isChecked(),
             settings.StartWithWindows);
    QCOMPARE(Child<QCheckBox>(dialog, "cbNotifyAtLogin")->isChecked(), settings.NotifyAtLogin);
    auto* delay = Child<TNumberEdit>(dialog, "edDelay");
    QCOMPARE(delay->text(), QStringLiteral("2500"));
    QCOMPARE(delay->Align(), TNumberEditAlign::neRight);
    // Without padding the delay appears as 2500, with no leading zeros.
    QCOMPARE(delay->PadNumber(), false);
    for (const auto& field : ColorFields)
        QCOMPARE(PanelColor(dialog, field.Panel), ToQColor(settings.*field.Field));
}

void TOptionsTest::endings_data() {
    QTest::addColumn<TEnd>("end");
    QTest::addColumn<bool>("confirmed");

    QTest::newRow("OK button") << TEnd::OkButton << true;
    QTest::newRow("Enter") << TEnd::EnterKey << true;
    QTest::newRow("Cancel button") << TEnd::CancelButton << false;
    QTest::newRow("Esc") << TEnd::EscKey << false;
    QTest::newRow("closed by its title bar") << TEnd::CloseWindow << false;
}

// Changes seven options and then ends the dialog in one of five ways. The record must take over
// all of the changes or none of them.
void TOptionsTest::endings() {
    QFETCH(TEnd, end);
    QFETCH(bool, confirmed);

    const TSettings before = SampleSettings();
    TSettings settings = before;
    // Answers are used in the order of the clicks: the first goes to pnlBgColor, the second to
    // pnlBarInactiveColor.
    FDesktop.ColorAnswers = {QColor(0x11, 0x22, 0x33), QColor(0x44, 0x55, 0x66)};
    // EditOptions builds the dialog from the record, lets this callback run it, and reports
    // whether the returned code was an acceptance.
    const bool result = EditOptions(FOwner.get(), FDesktop, settings, [&](TfOptions& dialog) {
        dialog.show();
        ClickCheckBox(dialog, "cbKarbulesPondered");
        ClickCheckBox(dialog, "cbStartWithWindows");
        ClickCheckBox(dialog, "cbNotifyAtLogin");
        EnterDelay(dialog, QStringLiteral("1234"), TEntry::Typed);
        ClickPanel(dialog, "pnlBgColor");
        ClickPanel(dialog, "pnlBarInactiveColor");
        // Takes the focus out of the delay box, so that Enter and Esc are pressed on a plain check
        // box.
        Child<QWidget>(dialog, "cbKarbulesPondered")->setFocus();
        EndDialog(dialog, end);
        return dialog.result();
    });

    QCOMPARE(result, confirmed);
    // The owner is still alive, so the dialog must have been destroyed by EditOptions itself and
    // not left for the owner to delete.
    QVERIFY(FOwner->findChildren<TfOptions*>().isEmpty());
    if (!confirmed) {
        QVERIFY(SameSettings(settings, before));
        return;
    }
    QCOMPARE(settings.Pondered, !before.Pondered);
    QCOMPARE(settings.StartWithWindows, !before.StartWithWindows);
    QCOMPARE(settings.NotifyAtLogin, !before.NotifyAtLogin);
    QCOMPARE(settings.StartupDelay, 1234);
    // The chosen red 0x11, green 0x22 and blue 0x33 are stored with red lowest, which gives
    // 0x332211.
    QCOMPARE(settings.WindowBgColor, 0x332211);
    QCOMPARE(settings.BarInactiveColor, 0x665544);
    // The three colours whose panels were not clicked must come back unchanged.
    QCOMPARE(settings.WindowFontColor, before.WindowFontColor);
    QCOMPARE(settings.BarBgColor, before.BarBgColor);
    QCOMPARE(settings.BarFontColor, before.BarFontColor);
}

void TOptionsTest::delayText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TEntry>("entry");
    QTest::addColumn<int>("delay");

    // A text that gives no valid number leaves the record's delay as it was, here 2500.
    const int kept = SampleSettings().StartupDelay;
    QTest::newRow("7") << "7" << TEntry::Typed << 7;
    QTest::newRow("007") << "007" << TEntry::Typed << 7;
    QTest::newRow("0") << "0" << TEntry::Typed << 0;
    QTest::newRow("empty keeps the delay") << "" << TEntry::Typed << kept;
    // The largest 32-bit signed value is still taken; one more, in the next row, no longer fits
    // and keeps the old delay.
    QTest::newRow("largest") << "2147483647" << TEntry::Typed << 2147483647;
    QTest::newRow("beyond 32 bits keeps the delay") << "2147483648" << TEntry::Typed << kept;
    // The box drops the two letters as they are typed and 12 remains. Pasted in one piece, as in
    // the next row, the same text stays no number and the old delay is kept.
    QTest::newRow("letters typed are refused") << "12ab" << TEntry::Typed << 12;
    QTest::newRow("pasted text that is no number") << "12ab" << TEntry::Pasted << kept;
    QTest::newRow("pasted blank") << " 5" << TEntry::Pasted << kept;
    // A pasted minus sign is accepted, so the stored delay can be negative.
    QTest::newRow("pasted negative number") << "-40" << TEntry::Pasted << -40;
}

void TOptionsTest::delayText() {
    QFETCH(QString, text);
    QFETCH(TEntry, entry);
    QFETCH(int, delay);

    TSettings settings = SampleSettings();
    QVERIFY(EditOptions(FOwner.get(), FDesktop, settings, [&](TfOptions& dialog) {
        dialog.show();
        EnterDelay(dialog, text, entry);
        EndDialog(dialog, TEnd::OkButton);
        return dialog.result();
    }));
    QCOMPARE(settings.StartupDelay, delay);
    QVERIFY(FDesktop.Calls.isEmpty()); // no message about a bad delay
}

// The record holds a number, not the text, so 007 typed in one dialog appears as 7 in the next.
void TOptionsTest::delayShownAsNumberNextTime() {
    TSettings settings = SampleSettings();
    EditOptions(FOwner.get(), FDesktop, settings, [&](TfOptions& dialog) {
        dialog.show();
        EnterDelay(dialog, QStringLiteral("007"), TEntry::Typed);
        EndDialog(dialog, TEnd::OkButton);
        return dialog.result();
    });
    QString shown;
    EditOptions(FOwner.get(), FDesktop, settings, [&](TfOptions& dialog) {
        shown = Child<QLineEdit>(dialog, "edDelay")->text();
        // This run only reads the box, and rejecting it leaves the record alone.
        return int(QDialog::Rejected);
    });
    QCOMPARE(shown, QStringLiteral("7"));
}

void TOptionsTest::colorChoice_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("colorConfirmed");
    QTest::addColumn<TEnd>("end");

    for (int i = 0; i < int(ColorFields.size()); ++i)
        QTest::newRow(qPrintable(QStringLiteral("%1, chosen, OK").arg(ColorFields[i].Panel)))
            << i << true << TEnd::OkButton;
    QTest::newRow("colour dialog cancelled, OK") << 2 << false << TEnd::OkButton;
    QTest::newRow("chosen, Cancel") << 3 << true << TEnd::CancelButton;
    QTest::newRow("chosen, Esc") << 0 << true << TEnd::EscKey;
}

// Follows one colour from the panel's click to the record. It is stored only when both the colour
// dialog and the Options dialog are confirmed.
void TOptionsTest::colorChoice() {
    QFETCH(int, field);
    QFETCH(bool, colorConfirmed);
    QFETCH(TEnd, end);

    const QColor chosen(0xAB, 0xCD, 0xEF);
    // The same colour as above in the record's byte order: red 0xAB lowest, blue 0xEF highest.
    const TColor chosenValue = 0xEFCDAB;
    const TSettings before = SampleSettings();
    TSettings settings = before;
    const char* panel = ColorFields[field].Panel;
    FDesktop.ColorAnswers = {colorConfirmed ? std::optional<QColor>(chosen) : std::nullopt};

    QColor panelAfterChoice;
    const bool confirmed = EditOptions(FOwner.get(), FDesktop, settings, [&](TfOptions& dialog) {
        dialog.show();
        ClickPanel(dialog, panel);
        // Read while the dialog still exists; EditOptions destroys it before returning. With
        // Cancel or Esc the panel shows the new colour here although the record never receives it.
        panelAfterChoice = PanelColor(dialog, panel);
        EndDialog(dialog, end);
        return dialog.result();
    });

    const auto calls = FDesktop.CallsOf(QStringLiteral("ChooseColor"));
    QCOMPARE(calls.size(), 1);
    // The colour dialog opens on the panel's colour.
    const QColor old = ToQColor(before.*ColorFields[field].Field);
    QCOMPARE(calls[0].Color, old);
    QCOMPARE(panelAfterChoice, colorConfirmed ? chosen : old);

    QCOMPARE(confirmed, end == TEnd::OkButton);
    TSettings expected = before;
    if (confirmed && colorConfirmed) expected.*ColorFields[field].Field = chosenValue;
    // Comparing field by field first makes a failure print the two colours, where the check after
    // the loop can only say that the records differ.
    for (const auto& other : ColorFields)
        QCOMPARE(settings.*other.Field, expected.*other.Field);
    QVERIFY(SameSettings(settings, expected));
}

// An exception thrown while the dialog runs has to pass through EditOptions, which must still free
// the dialog and leave the record untouched.
void TOptionsTest::freedWhenTheRunFails() {
    const TSettings before = SampleSettings();
    TSettings settings = before;
    // Becomes null by itself when the dialog is destroyed, so it can be checked without touching
    // freed memory.
    QPointer<TfOptions> seen;
    QVERIFY_THROWS_EXCEPTION(karbules::EKarbuleError,
                             EditOptions(FOwner.get(), FDesktop, settings, [&](TfOptions& dialog) {
                                 seen = &dialog;
                                 // A changed box makes sure that there is something that could
                                 // wrongly reach the record.
                                 EnterDelay(dialog, QStringLiteral("9"), TEntry::Typed);
                                 throw karbules::EKarbuleError("broken");
                                 // Never reached, but it gives the lambda the int return type that
                                 // EditOptions expects of its callback.
                                 return int(QDialog::Accepted);
                             }));
    QVERIFY(seen.isNull());
    QVERIFY(SameSettings(settings, before));
}

void TOptionsTest::customColorPresets_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("preset");
    QTest::addColumn<TSystemColor>("color");

    // Qt numbers the slots down each column of its two rows.
    const auto row = [](char letter, int slot, std::optional<TSystemColor> color) {
        QTest::newRow(QByteArray(1, letter).constData())
            << slot << color.has_value() << color.value_or(TSystemColor::Window);
    };
    row('A', 0, TSystemColor::ActiveCaption);
    row('B', 2, TSystemColor::BtnFace);
    row('C', 4, TSystemColor::Window);
    row('D', 6, TSystemColor::Highlight);
    row('E', 8, std::nullopt);
    row('F', 10, std::nullopt);
    row('G', 12, std::nullopt);
    row('H', 14, std::nullopt);
    row('I', 1, TSystemColor::CaptionText);
    row('J', 3, TSystemColor::BtnText);
    row('K', 5, TSystemColor::WindowText);
    row('L', 7, std::nullopt);
    row('M', 9, std::nullopt);
    row('N', 11, std::nullopt);
    row('O', 13, std::nullopt);
    row('P', 15, std::nullopt);
}

void TOptionsTest::customColorPresets() {
    QFETCH(int, slot);
    QFETCH(bool, preset);
    QFETCH(TSystemColor, color);

    // Fills the slots with a colour that no row expects, which proves that constructing a dialog
    // overwrites presets and free slots alike.
    for (auto& custom : FDesktop.CustomColors)
        custom = QColor(200, 100, 50); // left over from an earlier dialog
    TfOptions dialog(FOwner.get(), FDesktop);
    const QColor expected = preset ? FDesktop.SystemColor(color) : QColor(Qt::white);
    QCOMPARE(FDesktop.CustomColor(slot), expected);
}

// The slots are filled when the dialog is constructed, not each time a panel opens the colour
// dialog, so colours the user defines last as long as the Options dialog.
void TOptionsTest::customColorsKeptWithinOneDialog() {
    const QColor defined(10, 20, 30);
    FDesktop.ColorAnswers = {QColor(1, 2, 3), QColor(4, 5, 6)};
    TfOptions dialog(FOwner.get(), FDesktop);
    dialog.LoadSettings(SampleSettings());
    dialog.show();
    ClickPanel(dialog, "pnlBgColor");
    // The user defined colours in the colour dialog, over a preset and a free slot.
    FDesktop.SetCustomColor(0, defined);
    FDesktop.SetCustomColor(8, defined);
    ClickPanel(dialog, "pnlFontColor");
    QCOMPARE(FDesktop.CallsOf(QStringLiteral("ChooseColor")).size(), 2);
    QCOMPARE(FDesktop.CustomColor(0), defined);
    QCOMPARE(FDesktop.CustomColor(8), defined);
}

// The counterpart of the test above: what the user defined in one Options dialog must be gone in
// the next, even when the first was confirmed.
void TOptionsTest::customColorsAfreshForEachDialog() {
    const QColor defined(10, 20, 30);
    TSettings settings = SampleSettings();
    FDesktop.ColorAnswers = {QColor(1, 2, 3)};
    EditOptions(FOwner.get(), FDesktop, settings, [&](TfOptions& dialog) {
        dialog.show();
        ClickPanel(dialog, "pnlBgColor");
        FDesktop.SetCustomColor(0, defined);
        FDesktop.SetCustomColor(8, defined);
        EndDialog(dialog, TEnd::OkButton);
        return dialog.result();
    });
    // Named after the letters in customColorPresets_data: A is slot 0 with a preset, E is slot 8
    // without one.
    QColor slotA, slotE;
    EditOptions(FOwner.get(), FDesktop, settings, [&](TfOptions& dialog) {
        slotA = FDesktop.CustomColor(0);
        slotE = FDesktop.CustomColor(8);
        // The dialog was neither shown nor ended, so its result is still 0, which counts as a
        // cancel.
        return dialog.result();
    });
    QCOMPARE(slotA, FDesktop.SystemColor(TSystemColor::ActiveCaption));
    QCOMPARE(slotE, QColor(Qt::white));
}

// The options beside the window come from the record and go back to it.
void TOptionsTest::desktopOptionsRoundTrip() {
    TSettings settings;
    settings.ShowAnotherEvery = 45;
    settings.FontName = "Liberation Serif";
    settings.FollowColorScheme = true;
    settings.TrayIcon = true;
    settings.KeepRunningInTray = true;
    TfOptions dialog(FOwner.get(), FDesktop);
    dialog.LoadSettings(settings);
    QCOMPARE(Child<QLineEdit>(dialog, "edShowEvery")->text(), QStringLiteral("45"));
    QCOMPARE(Child<QPushButton>(dialog, "btnFontName")->text(), QStringLiteral("Liberation Serif"));
    for (const char* name : {"cbFollowColorScheme", "cbTrayIcon", "cbKeepRunningInTray"})
        QVERIFY2(Child<QCheckBox>(dialog, name)->isChecked(), name);
    // A fresh record, so the values compared below can only have come out of the dialog's
    // controls.
    TSettings back;
    dialog.StoreSettings(back);
    QCOMPARE(back.ShowAnotherEvery, 45);
    QCOMPARE(back.FontName, "Liberation Serif");
    QVERIFY(back.FollowColorScheme && back.TrayIcon && back.KeepRunningInTray);
}

void TOptionsTest::showEveryText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");
    QTest::newRow("minutes") << "15" << 15;
    QTest::newRow("never") << "0" << 0;
    // A number that is too large but readable is cut to 1440, the minutes of a day (24 times 60).
    // One too long for an int, as in the last row, counts as no number and keeps the 30 already in
    // the record.
    QTest::newRow("over a day") << "99999" << 1440;
    QTest::newRow("empty keeps the record") << "" << 30;
    QTest::newRow("too long keeps the record") << "99999999999" << 30;
}

void TOptionsTest::showEveryText() {
    QFETCH(QString, text);
    QFETCH(int, minutes);
    TSettings settings;
    settings.ShowAnotherEvery = 30;
    TfOptions dialog(FOwner.get(), FDesktop);
    dialog.LoadSettings(settings);
    // Sets the text directly, without key events, so what is tested is how StoreSettings reads it.
    Child<QLineEdit>(dialog, "edShowEvery")->setText(text);
    // Stores into the record that was loaded, so a text that is not taken leaves its 30 visible.
    dialog.StoreSettings(settings);
    QCOMPARE(settings.ShowAnotherEvery, minutes);
}

// Keeping running in the tray needs the icon to come back through.
void TOptionsTest::keepRunningNeedsTheIcon() {
    TfOptions dialog(FOwner.get(), FDesktop);
    // In a default record the tray icon is off, so the dependent box has to start disabled.
    dialog.LoadSettings(TSettings());
    dialog.show();
    auto* keep = Child<QCheckBox>(dialog, "cbKeepRunningInTray");
    QVERIFY(!keep->isEnabled());
    // The box must follow each click at once, in both directions, without the record being stored
    // or loaded again.
    ClickCheckBox(dialog, "cbTrayIcon");
    QVERIFY(keep->isEnabled());
    ClickCheckBox(dialog, "cbTrayIcon");
    QVERIFY(!keep->isEnabled());
}

// Supplies main() with a QApplication, which the widgets need. The moc file included after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TOptionsTest)
#include "tst_options.moc"
