/*
 * Builds dialogs without resource files: a template holding a frame, caption and font but no
 * controls is put together in memory and handed to Windows, for a modal or a modeless run. The
 * caller's procedure gets its data pointer in WM_INITDIALOG, sizes the dialog there with
 * SetClientSize and fills it through AddControl. The template gives no size of its own, so a
 * dialog that skips SetClientSize has an empty client area.
 */
#include "win32/ModalDialog.h"

#include <cstring>
#include <vector>

namespace {

// The template: DLGTEMPLATE, then menu, class and title as UTF-16 strings,
// then the font's point size and name (DS_SETFONT). DWORD-aligned.
std::vector<WORD> EmptyTemplate(const std::wstring& caption) {
    // DLGTEMPLATE is packed to 18 bytes, so nine words are reserved for it and the variable part
    // follows without a gap.
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE header{};
    header.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    std::memcpy(words.data(), &header, sizeof(header));
    words.push_back(0); // no menu
    words.push_back(0); // the system's dialog class
    for (wchar_t c : caption)
        words.push_back(WORD(c));
    // The zero word ends the caption; without it the font size and name would be read as more of
    // the caption.
    words.push_back(0);
    words.push_back(8);
    for (wchar_t c : std::wstring(L"MS Sans Serif"))
        words.push_back(WORD(c));
    words.push_back(0);
    // Pads an odd number of words with one more, so that the template ends on a DWORD boundary.
    if (words.size() % 2) words.push_back(0);
    return words;
}

} // namespace

INT_PTR RunModalDialog(HWND owner, const std::wstring& caption, DLGPROC procedure, LPARAM data) {
    // The template has to outlive the call, which here returns only after the dialog has ended.
    const std::vector<WORD> words = EmptyTemplate(caption);
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr),
                                   reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                                   procedure, data);
}

HWND CreateModelessDialog(HWND owner, const std::wstring& caption, DLGPROC procedure, LPARAM data) {
    // Windows reads the template while it creates the dialog, so the words may go once the call
    // returns.
    const std::vector<WORD> words = EmptyTemplate(caption);
    return CreateDialogIndirectParamW(GetModuleHandleW(nullptr),
                                      reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                                      procedure, data);
}

void SetClientSize(HWND dialog, int width, int height) {
    RECT outer{0, 0, width, height};
    // The styles are read from the dialog itself, so the frame and caption added around the client
    // size are those it really has.
    AdjustWindowRectEx(&outer, DWORD(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND AddControl(HWND dialog, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                int left, int top, int width, int height, int id, DWORD exStyle) {
    HWND control = CreateWindowExW(exStyle, windowClass, text.c_str(),
                                   WS_CHILD | WS_VISIBLE | style, left, top, width, height, dialog,
                                   HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    // A new control starts with the system font, so the dialog's own font, from the template, is
    // passed on to it.
    SendMessageW(control, WM_SETFONT, WPARAM(SendMessageW(dialog, WM_GETFONT, 0, 0)), FALSE);
    return control;
}

// DT_CALCRECT measures without drawing. Prefix handling stays on, so the ampersand of a mnemonic
// adds nothing to the width. The old font goes back into the DC before its release.
int CaptionWidth(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT box{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return box.right - box.left;
}
