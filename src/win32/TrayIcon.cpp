/*
 * Keeps one icon in the notification area through Shell_NotifyIconW. Show adds it, SetTip and
 * Balloon change it while it is shown, and Hide or the destructor removes it. Each call starts
 * from the structure that Data fills.
 */
#include "win32/TrayIcon.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr UINT IconId = 1;

template <std::size_t N> void CopyField(wchar_t (&field)[N], const std::wstring& text) {
    // FitField leaves room for the terminating NUL, which the copy below includes.
    const std::wstring fitted = FitField(text, N);
    std::wmemcpy(field, fitted.c_str(), fitted.size() + 1);
}

} // namespace

std::wstring FitField(const std::wstring& text, std::size_t room) {
    if (room == 0) return {};
    if (text.size() < room) return text;
    // With room for 128, a text of 200 keeps 126 units; the ellipsis makes 127 and the NUL fills
    // the field.
    std::wstring cut = text.substr(0, room - 2);
    // Never half of a character that takes two units.
    if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF) cut.pop_back();
    return cut + L"\u2026";
}

TTrayIcon::~TTrayIcon() {
    Hide();
}

NOTIFYICONDATAW TTrayIcon::Data(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    // The window and the id together name the icon to the shell, so they must be the same from
    // adding to deleting.
    data.hWnd = FOwner;
    data.uID = IconId;
    data.uFlags = flags;
    data.uCallbackMessage = CallbackMessage;
    data.hIcon = FIcon;
    CopyField(data.szTip, FTip);
    return data;
}

bool TTrayIcon::Show(HWND owner, HICON icon) {
    if (FShown) return true;
    FOwner = owner;
    FIcon = icon;
    NOTIFYICONDATAW data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    if (!Shell_NotifyIconW(NIM_ADD, &data)) return false;
    data.uVersion = NOTIFYICON_VERSION_4;
    // The version can be set only on an icon that has been added.
    FVersion4 = Shell_NotifyIconW(NIM_SETVERSION, &data) != FALSE;
    FShown = true;
    return true;
}

void TTrayIcon::Hide() {
    if (!FShown) return;
    NOTIFYICONDATAW data = Data(0);
    Shell_NotifyIconW(NIM_DELETE, &data);
    FShown = false;
}

void TTrayIcon::SetTip(const std::wstring& text) {
    // Kept even while there is no icon, so that the next Show carries it.
    FTip = text;
    if (!FShown) return;
    NOTIFYICONDATAW data = Data(NIF_TIP | NIF_SHOWTIP);
    Shell_NotifyIconW(NIM_MODIFY, &data);
}

bool TTrayIcon::Balloon(const std::wstring& title, const std::wstring& text) {
    if (!FShown) return false;
    NOTIFYICONDATAW data = Data(NIF_INFO);
    CopyField(data.szInfoTitle, title);
    CopyField(data.szInfo, text);
    data.dwInfoFlags = NIIF_INFO;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}
