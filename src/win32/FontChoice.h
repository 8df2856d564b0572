#pragma once

#include "win32/WinApi.h"

#include <optional>
#include <string>

// The system's font dialog, for the family alone (the size is the window's
// own): nothing when cancelled.
std::optional<std::wstring> ChooseFontName(HWND owner, const std::wstring& current);

// The family the karbule text is drawn in: the chosen one, or the look's own.
std::wstring KarbuleFontFamily(const std::string& fontName);
