#include "ui/MainLook.h"

#include "ui/ColorConvert.h"
#include "ui/KarbuleArea.h"
#include "ui/MainBar.h"
#include "ui/RoleColor.h"
#include "ui/SchemeColors.h"

#include <QApplication>
#include <QWindow>

using namespace karbules;

namespace {

// Active while any window of ours is: the bar keeps its active colour while
// one of our dialogs is in front.
bool ApplicationActive() {
    return QApplication::activeWindow() != nullptr;
}

} // namespace

TMainLook::TMainLook(QWidget& window, TMainBar& bar, TKarbuleArea& area, TDesktop& desktop,
                     const TStoredOptions& options)
    : FWindow(window), FBar(bar), FArea(area), FDesktop(desktop), FOptions(options) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TMainLook::AppStateChanged);
    FWindow.installEventFilter(this);
    connect(&FDesktop.ColorScheme(), &TColorSchemeWatch::Changed, this, [this] {
        if (FOptions.Settings.FollowColorScheme) ApplyColors();
    });
}

Qt::WindowFlags TMainLook::WantedWindowFlags(bool topmost, bool terminal) {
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
void TMainLook::ReplaceWindowFlags(Qt::WindowFlags flags) {
    if (flags == FWindow.windowFlags()) return;
    QWindow* native = FWindow.windowHandle();
    if (!native) {
        const QRect client = FWindow.geometry();
        FWindow.setWindowFlags(flags);
        // Placed by the client area again: setWindowFlags moves by the frame.
        FWindow.setGeometry(client);
        return;
    }
    FWindow.overrideWindowFlags(flags);
    native->setFlags(flags);
}

void TMainLook::SetStayOnTop(bool value) {
    ReplaceWindowFlags(WantedWindowFlags(value, FOptions.TerminalStyle));
}

void TMainLook::SetTerminalStyle(bool value) {
    const bool topmost = FWindow.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    ReplaceWindowFlags(WantedWindowFlags(topmost, value));
    FBar.ShowTitleControls(value);
    ApplyColors();
}

bool TMainLook::WantsTopmost() const {
    return FOptions.AlwaysOnTop && FDesktop.CanStayOnTop();
}

void TMainLook::LeaveTopmost() {
    if (WantsTopmost()) SetStayOnTop(false);
}

void TMainLook::ReturnTopmost() {
    if (WantsTopmost()) SetStayOnTop(true);
}

void TMainLook::ApplyColors() {
    const bool terminal = FOptions.TerminalStyle;
    const TSettings& settings = FOptions.Settings;
    const auto system = [this](TSystemColor which) { return ClassicColor(which); };
    const QColor windowText =
        terminal ? ToQColor(settings.WindowFontColor) : system(TSystemColor::WindowText);
    const QColor windowBg =
        terminal ? ToQColor(settings.WindowBgColor) : system(TSystemColor::Window);
    const QColor statusBg =
        terminal ? ToQColor(settings.WindowBgColor) : system(TSystemColor::BtnFace);
    const QColor frame = terminal ? ToQColor(settings.BarFontColor) : QColor(128, 128, 128);
    const QColor bar =
        terminal ? ToQColor(ApplicationActive() ? settings.BarBgColor : settings.BarInactiveColor)
                 : system(TSystemColor::BtnFace);
    const QColor barText =
        terminal ? ToQColor(settings.BarFontColor) : system(TSystemColor::WindowText);

    FArea.SetColors(windowText, windowBg, statusBg);
    SetRoleColor(&FWindow, QPalette::Window, frame);
    FBar.SetBackground(bar);
    FBar.SetTextColor(barText);
}

// The desktop's palette, or where the user asks to follow the desktop's
// light or dark and the desktop states one, the colours of that scheme.
QColor TMainLook::ClassicColor(TSystemColor which) const {
    if (FOptions.Settings.FollowColorScheme)
        if (const auto color = SchemeColor(FDesktop.ColorScheme().Scheme(), which)) return *color;
    return FDesktop.SystemColor(which);
}

// The scheme is asked of the desktop only once the user wants it followed.
void TMainLook::FollowColorScheme() {
    if (FOptions.Settings.FollowColorScheme) FDesktop.ColorScheme().Watch();
    ApplyColors();
}

void TMainLook::AppStateChanged(Qt::ApplicationState state) {
    FollowActivation(state == Qt::ApplicationActive);
}

// Closing a dialog of ours hands the activation back without the
// application's own state changing: the bar follows those changes of the
// window's activation too.
bool TMainLook::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FWindow && event->type() == QEvent::ActivationChange)
        FollowActivation(ApplicationActive());
    return QObject::eventFilter(watched, event);
}

void TMainLook::FollowActivation(bool active) {
    if (!FOptions.TerminalStyle) return;
    const TSettings& settings = FOptions.Settings;
    FBar.SetBackground(ToQColor(active ? settings.BarBgColor : settings.BarInactiveColor));
}
