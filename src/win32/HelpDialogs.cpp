/*
 * Builds two modal dialogs in code, an About box with clickable link fields and a read-only text
 * viewer. Each caller keeps a state struct on its stack and passes its address through
 * RunModalDialog; the dialog procedure receives it in WM_INITDIALOG and creates the controls and
 * GDI objects there. The About procedure also stores the address in DWLP_USER, since it needs the
 * brush for later messages. The fonts and the brush stay in use while the dialog is open, so the
 * callers delete them after RunModalDialog returns.
 */
#include "win32/HelpDialogs.h"

#include "format/StringList.h"
#include "generated/KarbulesVersion.h"
#include "win32/ErrorBox.h"
#include "win32/ModalDialog.h"
#include "win32/ShownText.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

#include <cstdio>
#include <stdexcept>

using namespace karbules;

namespace {

constexpr int IdEmail = 101;
constexpr int IdWww = 102;
constexpr int IdText = 103;

std::wstring VersionCaption() {
    wchar_t number[32];
    // The minor number is padded to two digits: 1 and 5 give "1.05".
    std::swprintf(number, 32, L"%d.%.2d%ls", VersionMajor, VersionMinor, L"");
    return Arg(Tr("TfAbout", "Version %1"), {number});
}

// The link fields: underlined, in the selection colour on the button face.
struct TAboutState {
    HFONT LinkFont = nullptr;
    HBRUSH Face = nullptr;
};

// The target is read from the field itself; the e-mail field gets "mailto:" in front, so that the
// shell hands it to the mail program, and the web address goes as it stands.
void OpenLink(HWND dialog, int id) {
    wchar_t text[512] = {};
    GetDlgItemTextW(dialog, id, text, 512);
    const std::wstring target = id == IdEmail ? L"mailto:" + std::wstring(text) : text;
    // The outcome is not examined: no mail program or browser, no message.
    ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

// Turns a read-only edit into a link: a released left button or Enter opens it, and messages not
// handled here go on through DefSubclassProc.
LRESULT CALLBACK LinkProcedure(HWND edit, UINT message, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    if (message == WM_LBUTTONUP || (message == WM_KEYDOWN && w == VK_RETURN)) {
        OpenLink(GetParent(edit), GetDlgCtrlID(edit));
        return 0;
    }
    if (message == WM_SETCURSOR) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    // The dialog manager asks here who takes Enter. Without this answer it would press the default
    // button, OK, and the WM_KEYDOWN above would not come.
    if (message == WM_GETDLGCODE && w == VK_RETURN) return DLGC_WANTALLKEYS;
    return DefSubclassProc(edit, message, w, l);
}

void CreateAbout(HWND dialog, TAboutState& state) {
    SetClientSize(dialog, 392, 308);
    AddControl(dialog, L"BUTTON", Tr("TfAbout", "&OK"), BS_DEFPUSHBUTTON | WS_TABSTOP, 158, 275, 75,
               25, IDOK);
    AddControl(dialog, L"STATIC", L"", SS_SUNKEN, 10, 10, 373, 256);
    HWND icon = AddControl(dialog, L"STATIC", L"", SS_ICON, 25, 20, 32, 32);
    HICON emblem = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    // Without an icon 1 in the program the system's application icon stands in; both come shared
    // from LoadIconW and are not destroyed.
    if (!emblem) emblem = LoadIconW(nullptr, IDI_APPLICATION);
    SendMessageW(icon, STM_SETICON, WPARAM(emblem), 0);
    AddControl(dialog, L"STATIC", AppTitle, 0, 70, 20, 300, 13);
    AddControl(dialog, L"STATIC", VersionCaption(), 0, 70, 40, 300, 13);
    AddControl(dialog, L"STATIC",
               Arg(Tr("TfAbout", "Copyright (C) %1 the Karbules developers"), {L"2025-2026"}), 0,
               25, 65, 340, 13);
    AddControl(dialog, L"STATIC", Tr("TfAbout", "E-mail:"), 0, 95, 95, 44, 13);
    HWND email = AddControl(dialog, L"EDIT", Widen(ContactAddress),
                            ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, 140, 90, 151, 21, IdEmail);
    AddControl(dialog, L"STATIC", Tr("TfAbout", "WWW:"), 0, 95, 115, 44, 13);
    HWND www = AddControl(dialog, L"EDIT", Widen(Homepage),
                          ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, 140, 110, 151, 21, IdWww);
    AddControl(
        dialog, L"STATIC",
        Tr("TfAbout", "If you have any suggestion, you find a bug, etc.,  send me an e-mail!"), 0,
        27, 140, 344, 13);
    AddControl(dialog, L"STATIC",
               Tr("TfAbout", "Karbules is free software under the MIT licence: you may use, "
                             "copy, change and give it away, as long as the copyright notice "
                             "and the licence (the file LICENSE) go with it."),
               0, 27, 160, 344, 41);
    AddControl(dialog, L"STATIC",
               Tr("TfAbout", "Karbules comes without any warranty. Its developers are not liable "
                             "for any damage or loss that comes from using it."),
               0, 27, 207, 344, 39);
    // The link font is the dialog's own font with an underline, so the fields match the labels
    // around them.
    LOGFONTW font{};
    GetObjectW(HFONT(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof(font), &font);
    font.lfUnderline = TRUE;
    state.LinkFont = CreateFontIndirectW(&font);
    state.Face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    for (HWND link : {email, www}) {
        SendMessageW(link, WM_SETFONT, WPARAM(state.LinkFont), FALSE);
        SetWindowSubclass(link, LinkProcedure, 1, 0);
    }
}

INT_PTR CALLBACK AboutProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    auto* state = reinterpret_cast<TAboutState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Later messages find the state here; those sent before WM_INITDIALOG see null, which
        // WM_CTLCOLORSTATIC below checks for.
        SetWindowLongPtrW(dialog, DWLP_USER, l);
        CreateAbout(dialog, *reinterpret_cast<TAboutState*>(l));
        SetFocus(GetDlgItem(dialog, IDOK));
        // FALSE tells the dialog manager to leave the focus where SetFocus put it.
        return FALSE;
    // A read-only edit asks for its colours with this message, not with WM_CTLCOLOREDIT. The
    // labels ask too and keep the default colours. The returned brush stays owned by the state.
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(HWND(l));
        if (!state || (id != IdEmail && id != IdWww)) return FALSE;
        SetTextColor(HDC(w), GetSysColor(COLOR_HIGHLIGHT));
        SetBkColor(HDC(w), GetSysColor(COLOR_BTNFACE));
        return INT_PTR(state->Face);
    }
    case WM_COMMAND:
        // OK is both the default and the cancel button.
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

struct TViewerState {
    std::wstring Text;
    HFONT Font = nullptr;
};

// The state is needed only while the controls are made, so it is not stored in the window as the
// About box does.
INT_PTR CALLBACK ViewerProcedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_INITDIALOG: {
        auto& state = *reinterpret_cast<TViewerState*>(l);
        SetClientSize(dialog, 567, 418);
        HWND text = AddControl(dialog, L"EDIT", state.Text,
                               ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 10,
                               10, 548, 366, IdText);
        state.Font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                                 FIXED_PITCH, L"Courier New");
        SendMessageW(text, WM_SETFONT, WPARAM(state.Font), FALSE);
        AddControl(dialog, L"BUTTON", Tr("TfShowText", "Close"), BS_DEFPUSHBUTTON | WS_TABSTOP, 246,
                   385, 75, 25, IDOK);
        SetFocus(text);
        // Puts the caret at the start with nothing selected.
        SendMessageW(text, EM_SETSEL, 0, 0);
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

} // namespace

void ShowAboutBox(HWND owner) {
    TAboutState state;
    RunModalDialog(owner, Tr("TfAbout", "About"), AboutProcedure, LPARAM(&state));
    if (state.LinkFont) DeleteObject(state.LinkFont);
    if (state.Face) DeleteObject(state.Face);
}

void ShowTextFile(HWND owner, const std::wstring& caption, const std::string& fileName) {
    TViewerState state;
    // The file is read before the viewer opens, so a failure ends in the message box alone.
    try {
        state.Text = ShowLines(LoadStringList(fileName)).Text;
    } catch (const std::exception&) {
        ShowMessage(owner, Tr("TfShowText", "Error"), L"Error opening  " + Widen(fileName),
                    MB_OK | MB_ICONERROR);
        return;
    }
    RunModalDialog(owner, caption, ViewerProcedure, LPARAM(&state));
    if (state.Font) DeleteObject(state.Font);
}
