#pragma once

#include "win32/WinApi.h"

#include <optional>
#include <string>

// The system's folder chooser (only folders of the file system); nothing
// when cancelled.
std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& title);
