#pragma once

#include "win32/WinApi.h"

#include <optional>

// The user's "apps use light theme" choice (Personalize, AppsUseLightTheme
// under HKEY_CURRENT_USER): light or dark; nothing where the value is not
// there (before Windows 10, or never set).
std::optional<bool> AppsUseLightTheme();

// Whether a WM_SETTINGCHANGE says that the choice may have changed.
bool IsColorSchemeChange(LPARAM l);

// The classic look's colours for a light or a dark choice; the Qt window
// uses the same ones.
struct TSchemeColors {
    COLORREF Window, WindowText, BtnFace;
};
TSchemeColors SchemeColors(bool light);
