// The main window beside the desktop: a karbule every few minutes (a
// balloon of the tray icon while the window is unseen), the icon in the
// notification area with its menu, Windows' light or dark in the classic
// look, and another start's request for another karbule.
#include "win32/ColorScheme.h"
#include "win32/DesktopOptions.h"
#include "win32/ErrorBox.h"
#include "win32/MainWindow.h"
#include "win32/StatusTexts.h"
#include "win32/Wide.h"

using namespace karbules;

namespace {

constexpr UINT_PTR ShowAnotherTimer = 1;

// The tray menu's own commands; the others are the window's.
enum : WORD {
    cmTrayCopy = 400,
    cmTrayToggleWindow,
};

bool WindowSeen(HWND window) {
    return IsWindowVisible(window) && !IsIconic(window);
}

// A modal dialog of ours (Options, a file dialog, a box) is open: the main
// window is disabled while it runs.
bool ModalOpen(HWND window) {
    return !IsWindowEnabled(window);
}

} // namespace

void TMainWindow::ApplyDesktopOptions() {
    SetTextSize(FTextSize);
    ApplyColors();
    if (FSettings.ShowAnotherEvery > 0)
        SetTimer(FWindow, ShowAnotherTimer, UINT(FSettings.ShowAnotherEvery) * 60u * 1000u,
                 nullptr);
    else
        KillTimer(FWindow, ShowAnotherTimer);
    if (FSettings.TrayIcon) {
        FTray.SetTip(FShown.Text);
        FTray.Show(FWindow, FEmblem);
    } else {
        FTray.Hide();
    }
}

bool TMainWindow::KeepsRunningOnClose() const {
    return !FQuitting && FSettings.KeepRunningInTray && FTray.Shown();
}

std::optional<bool> TMainWindow::SchemeLight() const {
    if (!FSettings.FollowColorScheme) return std::nullopt;
    return AppsUseLightTheme();
}

bool TMainWindow::HandleDesktopMessage(UINT message, WPARAM w, LPARAM l, LRESULT& result) {
    result = 0;
    if (message == FShowAnotherMessage && FShowAnotherMessage != 0) {
        RunGuarded(FWindow, [this] { ShowRandomKarbule(); });
        return true;
    }
    switch (message) {
    case WM_TIMER:
        if (w != ShowAnotherTimer) return false;
        Tick();
        return true;
    case TTrayIcon::CallbackMessage:
        TrayMessage(l);
        return true;
    case WM_SETTINGCHANGE:
        if (FSettings.FollowColorScheme && IsColorSchemeChange(l)) ApplyColors();
        return false;
    case WM_DESTROY:
        KillTimer(FWindow, ShowAnotherTimer);
        FTray.Hide();
        return false; // the window's own handling goes on
    }
    return false;
}

void TMainWindow::Tick() {
    switch (TickAction(IsWindowVisible(FWindow) != FALSE, IsIconic(FWindow) != FALSE,
                       ModalOpen(FWindow))) {
    case TTickAction::Nothing:
        return;
    case TTickAction::ShowInWindow:
        RunGuarded(FWindow, [this] { ShowRandomKarbule(); });
        return;
    case TTickAction::Notify:
        NotifyRandomKarbule();
        return;
    }
}

// The karbule as a balloon of the tray icon, shown for it where the option
// has none; the window shows it too. Nothing selected, or no balloon, ends
// in the status line: no box comes up on an unseen window.
void TMainWindow::NotifyRandomKarbule() {
    try {
        const std::optional<TPickResult> pick = FCore.Next(FSettings.Pondered);
        if (!pick) {
            SetStatus(NothingSelectedStatus());
            return;
        }
        ShowText(pick->Lines);
        if (!FTray.Show(FWindow, FEmblem) || !FTray.Balloon(AppTitle, FShown.Text)) {
            FCore.DropPending();
            SetStatus(L"The notification area took no balloon");
            return;
        }
        FCore.StorePending();
    } catch (const std::exception& error) {
        FCore.DropPending();
        SetStatus(Widen(error.what()));
    }
}

void TMainWindow::TrayMessage(LPARAM l) {
    const UINT event = LOWORD(l);
    const bool version4 = FTray.Version4();
    if (event == (version4 ? UINT(NIN_SELECT) : UINT(WM_LBUTTONUP)) ||
        (version4 && event == NIN_KEYSELECT)) {
        ToggleWindow();
        return;
    }
    if (event == (version4 ? UINT(WM_CONTEXTMENU) : UINT(WM_RBUTTONUP))) {
        ShowTrayMenu();
        return;
    }
    switch (event) {
    case NIN_BALLOONUSERCLICK:
        ShowWindowAgain();
        [[fallthrough]];
    case NIN_BALLOONTIMEOUT:
        // An icon shown for a balloon alone goes with it.
        if (!FSettings.TrayIcon) FTray.Hide();
        return;
    }
}

void TMainWindow::ShowTrayMenu() {
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, cmShowAnother, L"Show another &karbule");
    AppendMenuW(menu, MF_STRING, cmTrayCopy, L"&Copy");
    AppendMenuW(menu, MF_STRING, cmTrayToggleWindow,
                WindowSeen(FWindow) ? L"&Hide the window" : L"&Show the window");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, cmOptions, L"&Options...");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, cmExit, L"&Quit");
    POINT cursor;
    GetCursorPos(&cursor);
    // Without the foreground, the menu would not close when clicked beside.
    SetForegroundWindow(FWindow);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, FWindow,
                   nullptr);
    PostMessageW(FWindow, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

bool TMainWindow::DesktopCommand(WORD command) {
    switch (command) {
    case cmTrayCopy:
        CopyWhole();
        return true;
    case cmTrayToggleWindow:
        ToggleWindow();
        return true;
    }
    return false;
}

void TMainWindow::ToggleWindow() {
    if (WindowSeen(FWindow)) {
        ShowWindow(FWindow, SW_HIDE);
        return;
    }
    ShowWindowAgain();
}

void TMainWindow::ShowWindowAgain() {
    ShowWindow(FWindow, IsIconic(FWindow) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(FWindow);
    SetFocus(mmKarbule);
}

// The whole karbule, as the tray's Copy takes it: nothing is selected there.
void TMainWindow::CopyWhole() {
    SendMessageW(mmKarbule, EM_SETSEL, 0, -1);
    SendMessageW(mmKarbule, WM_COPY, 0, 0);
    SendMessageW(mmKarbule, EM_SETSEL, 0, 0);
}
