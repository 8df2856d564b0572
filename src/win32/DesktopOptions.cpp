/*
 * Edits some of the settings in a modal dialog, and holds the rules for the minutes text and for a
 * clock tick. EditDesktopOptions puts a copy of the record into a TDesktopState, whose address
 * reaches the procedure through RunModalDialog and is kept in DWLP_USER. The font button changes
 * that copy at once; the other controls are read into it by ReadBack on OK. Cancel leaves the
 * caller's record as it was, a newly chosen font included.
 */
#include "win32/DesktopOptions.h"

#include "win32/FontChoice.h"
#include "win32/ModalDialog.h"
#include "win32/OptionsDialog.h"
#include "win32/Wide.h"

using namespace karbules;

namespace {

enum : int {
    IdShowEvery = 301,
    IdFontName,
    IdFollowScheme,
    IdTrayIcon,
    IdKeepRunning,
};

struct TDesktopState {
    TSettings Settings;
};

void Check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

std::wstring FontCaption(const TSettings& settings) {
    return settings.FontName.empty() ? L"Default" : Widen(settings.FontName);
}

void CreateControls(HWND dialog, const TSettings& settings) {
    SetClientSize(dialog, 332, 188);
    AddControl(dialog, L"STATIC", L"", SS_ETCHEDFRAME, 5, 5, 322, 141);
    AddControl(dialog, L"STATIC", L"Show another karbule &every (minutes, 0 never):", 0, 15, 20,
               248, 13);
    // ES_NUMBER stops other characters from being typed but not from being pasted, so ReadBack
    // still has to parse the text.
    AddControl(dialog, L"EDIT", std::to_wstring(settings.ShowAnotherEvery),
               ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, 270, 15, 46, 21, IdShowEvery,
               WS_EX_CLIENTEDGE);
    AddControl(dialog, L"STATIC", L"Karbule &font:", 0, 15, 48, 87, 13);
    AddControl(dialog, L"BUTTON", FontCaption(settings), BS_PUSHBUTTON | WS_TABSTOP, 130, 43, 186,
               23, IdFontName);
    AddControl(dialog, L"BUTTON", L"Follow Windows' &light or dark (classic look)",
               BS_AUTOCHECKBOX | WS_TABSTOP, 15, 75, 301, 17, IdFollowScheme);
    AddControl(dialog, L"BUTTON", L"Show an icon in the notification &area",
               BS_AUTOCHECKBOX | WS_TABSTOP, 15, 100, 301, 17, IdTrayIcon);
    AddControl(dialog, L"BUTTON", L"Kee&p running there when the window closes",
               BS_AUTOCHECKBOX | WS_TABSTOP, 15, 125, 301, 17, IdKeepRunning);
    AddControl(dialog, L"BUTTON", L"&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 79, 155, 75, 25, IDOK);
    AddControl(dialog, L"BUTTON", L"&Cancel", BS_PUSHBUTTON | WS_TABSTOP, 179, 155, 75, 25,
               IDCANCEL);
    Check(dialog, IdFollowScheme, settings.FollowColorScheme);
    Check(dialog, IdTrayIcon, settings.TrayIcon);
    Check(dialog, IdKeepRunning, settings.KeepRunningInTray);
    // Sets the starting state; later clicks on the tray box are followed in the procedure.
    EnableWindow(GetDlgItem(dialog, IdKeepRunning), settings.TrayIcon);
}

void ReadBack(HWND dialog, TSettings& settings) {
    // Holds 63 characters and the closing NUL; longer text is cut off there.
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, IdShowEvery, text, 64);
    if (const auto minutes = MinutesFromText(text)) settings.ShowAnotherEvery = *minutes;
    settings.FollowColorScheme = Checked(dialog, IdFollowScheme);
    settings.TrayIcon = Checked(dialog, IdTrayIcon);
    // Read even while the box is greyed, so KeepRunningInTray can be true with TrayIcon false.
    // Code that relies on it has to look at both.
    settings.KeepRunningInTray = Checked(dialog, IdKeepRunning);
}

void ChooseFont(HWND dialog, TSettings& settings) {
    const auto chosen = ChooseFontName(dialog, KarbuleFontFamily(settings.FontName));
    if (!chosen) return;
    settings.FontName = Narrow(*chosen);
    SetDlgItemTextW(dialog, IdFontName, FontCaption(settings).c_str());
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    auto* state = reinterpret_cast<TDesktopState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Stored before the controls are made, because an EDIT can send WM_COMMAND early and that
        // branch uses the state unchecked.
        SetWindowLongPtrW(dialog, DWLP_USER, l);
        // The local state was fetched before the pointer was stored and is still null here, so the
        // settings are taken from l.
        CreateControls(dialog, reinterpret_cast<TDesktopState*>(l)->Settings);
        SetFocus(GetDlgItem(dialog, IdShowEvery));
        return FALSE;
    case WM_COMMAND: {
        const int id = LOWORD(w);
        if (id == IdFontName) {
            ChooseFont(dialog, state->Settings);
            return TRUE;
        }
        // Keeping running in the tray needs the icon to come back through.
        if (id == IdTrayIcon) {
            EnableWindow(GetDlgItem(dialog, IdKeepRunning), Checked(dialog, IdTrayIcon));
            return TRUE;
        }
        // The controls are read before EndDialog, while the dialog still has them.
        if (id == IDOK) ReadBack(dialog, state->Settings);
        if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
        return TRUE;
    }
    }
    return FALSE;
}

} // namespace

std::optional<std::int32_t> MinutesFromText(const std::wstring& text) {
    const auto minutes = DelayFromText(text);
    if (!minutes) return std::nullopt;
    return ClampShowAnotherEvery(*minutes);
}

TTickAction TickAction(bool visible, bool minimised, bool modalOpen) {
    // An open dialog outranks the window's state, so no balloon comes up either.
    if (modalOpen) return TTickAction::Nothing;
    // Windows counts a minimised window as visible, so both are asked: visible and minimised
    // together give Notify.
    return visible && !minimised ? TTickAction::ShowInWindow : TTickAction::Notify;
}

void EditDesktopOptions(HWND owner, TSettings& settings) {
    TDesktopState state;
    state.Settings = settings;
    if (RunModalDialog(owner, L"More options", Procedure, LPARAM(&state)) == IDOK)
        settings = state.Settings;
}
