// The main window's look: its flags (stay on top, frame or none), its
// colours, and the bar's colour following the activation.
#include "ColorConvert.h"
#include "Main.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWindow>

using namespace karbules;

namespace {

void SetRoleColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    palette.setColor(QPalette::Disabled, role, color);
    widget->setPalette(palette);
}

} // namespace

Qt::WindowFlags TfMain::WantedWindowFlags(bool topmost, bool terminal) const {
    // Qt drops the frameless hint when any title-bar hint stands beside it.
    Qt::WindowFlags flags = Qt::Window;
    if (terminal)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (topmost) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// The flags change on the native window the program already has, so the
// window manager keeps its place, its layer, its minimised state and the
// dialogs it owns: a new native window would lose all of them. Before the
// first show there is no native window yet and the widget's flags are all.
void TfMain::ReplaceWindowFlags(Qt::WindowFlags flags) {
    if (flags == windowFlags()) return;
    QWindow* native = windowHandle();
    if (!native) {
        const QRect client = geometry();
        setWindowFlags(flags);
        // Placed by the client area again: setWindowFlags moves by the frame.
        setGeometry(client);
        return;
    }
    overrideWindowFlags(flags);
    native->setFlags(flags);
}

void TfMain::SetStayOnTop(bool value) {
    ReplaceWindowFlags(WantedWindowFlags(value, mnTerminalStyle->isChecked()));
}

void TfMain::SetTerminalStyle(bool value) {
    imgIcon->resize(value ? 20 : 1, BarItemHeight);
    const bool topmost = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    ReplaceWindowFlags(WantedWindowFlags(topmost, value));
    btnMinimize->setVisible(value);
    btnClose->setVisible(value);
    imgIcon->setVisible(value);
    LayoutBar();
    ApplyColors();
}

QColor TfMain::SystemColor(TSystemColor which) const {
    return FDesktop.SystemColor(which);
}

void TfMain::ApplyColors() {
    const bool terminal = mnTerminalStyle->isChecked();
    const QColor windowText =
        terminal ? ToQColor(FSettings.WindowFontColor) : SystemColor(TSystemColor::WindowText);
    const QColor windowBg =
        terminal ? ToQColor(FSettings.WindowBgColor) : SystemColor(TSystemColor::Window);
    const QColor statusBg =
        terminal ? ToQColor(FSettings.WindowBgColor) : SystemColor(TSystemColor::BtnFace);
    const QColor frame = terminal ? ToQColor(FSettings.BarFontColor) : QColor(128, 128, 128);
    const QColor bar =
        terminal ? ToQColor(ApplicationActive() ? FSettings.BarBgColor : FSettings.BarInactiveColor)
                 : SystemColor(TSystemColor::BtnFace);
    const QColor barText =
        terminal ? ToQColor(FSettings.BarFontColor) : SystemColor(TSystemColor::WindowText);

    SetRoleColor(mmKarbule, QPalette::Text, windowText);
    SetRoleColor(lblStatus, QPalette::WindowText, windowText);
    SetRoleColor(mmKarbule, QPalette::Base, windowBg);
    SetRoleColor(pnlBack, QPalette::Window, windowBg);
    SetRoleColor(pnlStatus, QPalette::Window, statusBg);
    SetRoleColor(this, QPalette::Window, frame);
    SetBarColor(bar);
    for (QToolButton* button :
         {btnFile, btnEdit, btnKarbules, btnOptions, btnHelp, btnMinimize, btnClose}) {
        SetRoleColor(button, QPalette::ButtonText, barText);
        SetRoleColor(button, QPalette::WindowText, barText);
    }
    // The selection stays visible while the text area has no focus.
    QPalette text = mmKarbule->palette();
    text.setColor(QPalette::Inactive, QPalette::Highlight,
                  text.color(QPalette::Active, QPalette::Highlight));
    text.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  text.color(QPalette::Active, QPalette::HighlightedText));
    mmKarbule->setPalette(text);
}

void TfMain::AppStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
        AppActivate();
    else
        AppDeactivate();
}

void TfMain::AppActivate() {
    if (!mnTerminalStyle->isChecked()) return;
    SetBarColor(ToQColor(FSettings.BarBgColor));
}

void TfMain::AppDeactivate() {
    if (!mnTerminalStyle->isChecked()) return;
    SetBarColor(ToQColor(FSettings.BarInactiveColor));
}

// The flat buttons take the bar's colour as their own, so that a button
// under the pointer stays in the bar's colours instead of the style's.
void TfMain::SetBarColor(const QColor& color) {
    SetRoleColor(ToolBar, QPalette::Window, color);
    SetRoleColor(ToolBar, QPalette::Button, color);
}

// Active while any window of ours is: the bar keeps its active colour while
// one of our dialogs is in front.
bool TfMain::ApplicationActive() const {
    return QApplication::activeWindow() != nullptr;
}

// Closing a dialog of ours hands the activation back without the
// application's own state changing: the bar follows those changes of the
// window's activation too.
void TfMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !mnTerminalStyle) return;
    if (!mnTerminalStyle->isChecked()) return;
    SetBarColor(ToQColor(ApplicationActive() ? FSettings.BarBgColor : FSettings.BarInactiveColor));
}

void TfMain::mnAlwaysOnTopClick() {
    SetStayOnTop(mnAlwaysOnTop->isChecked());
}

void TfMain::mnTerminalStyleClick() {
    // The menu has flipped the check mark already.
    SetTerminalStyle(mnTerminalStyle->isChecked());
}
