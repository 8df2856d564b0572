#pragma once

#include "win32/WinApi.h"

#include <string>

// The program's icon in the notification area (Shell_NotifyIconW): the
// karbule as its tip, balloons for the karbules that come while the window
// is unseen. Its mouse messages reach the owner as CallbackMessage, the
// mouse message in the low word of lParam (version 4).
class TTrayIcon {
public:
    static constexpr UINT CallbackMessage = WM_APP + 1;

    TTrayIcon() = default;
    ~TTrayIcon();
    TTrayIcon(const TTrayIcon&) = delete;
    TTrayIcon& operator=(const TTrayIcon&) = delete;

    // Adds the icon; false when the notification area refused it.
    bool Show(HWND owner, HICON icon);
    void Hide();
    bool Shown() const { return FShown; }
    // Whether the notification area speaks version 4: a click then comes as
    // NIN_SELECT and a right click as WM_CONTEXTMENU, after the plain mouse
    // messages, which are then to be ignored.
    bool Version4() const { return FVersion4; }
    // The tip holds 127 characters: a longer text is cut, with "…".
    void SetTip(const std::wstring& text);
    // A balloon above the icon; false when there is no icon to show it on.
    bool Balloon(const std::wstring& title, const std::wstring& text);

private:
    NOTIFYICONDATAW Data(UINT flags) const;

    HWND FOwner = nullptr;
    HICON FIcon = nullptr;
    bool FShown = false;
    bool FVersion4 = false;
    std::wstring FTip;
};

// A text cut to fit a field of `room` characters and its terminating NUL.
std::wstring FitField(const std::wstring& text, std::size_t room);
