/*
 * Runs the system font dialog with the current family preselected and gives back the chosen face
 * name, and supplies "Courier New" when no family is stored.
 */
#include "win32/FontChoice.h"

#include "win32/Wide.h"

#include <cwchar>

std::optional<std::wstring> ChooseFontName(HWND owner, const std::wstring& current) {
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfCharSet = DEFAULT_CHARSET;
    // lfFaceName holds LF_FACESIZE characters with the NUL, so a longer name is cut for the copy
    // below to fit.
    const std::wstring initial = current.substr(0, LF_FACESIZE - 1);
    std::wmemcpy(font.lfFaceName, initial.c_str(), initial.size() + 1);
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.lpLogFont = &font;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_NOSIZESEL | CF_NOSCRIPTSEL;
    if (!ChooseFontW(&choose)) return std::nullopt;
    return std::wstring(font.lfFaceName);
}

std::wstring KarbuleFontFamily(const std::string& fontName) {
    return fontName.empty() ? L"Courier New" : Widen(fontName);
}
