/*
 * Reads the user's light or dark choice for apps from the registry, recognises the message that it
 * may have changed and supplies the colours for either.
 */
#include "win32/ColorScheme.h"

#include <cwchar>

namespace {

const wchar_t* const PersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

} // namespace

std::optional<bool> AppsUseLightTheme() {
    DWORD value = 0;
    DWORD bytes = sizeof(value);
    if (RegGetValueW(HKEY_CURRENT_USER, PersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                     nullptr, &value, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return value != 0;
}

bool IsColorSchemeChange(LPARAM l) {
    const auto* area = reinterpret_cast<const wchar_t*>(l);
    // WM_SETTINGCHANGE can come without an area name, so null is ruled out before the comparison.
    return area && std::wcscmp(area, L"ImmersiveColorSet") == 0;
}

TSchemeColors SchemeColors(bool light) {
    if (light) return {RGB(255, 255, 255), RGB(0, 0, 0), RGB(239, 239, 239)};
    return {RGB(30, 30, 30), RGB(230, 230, 230), RGB(45, 45, 45)};
}
