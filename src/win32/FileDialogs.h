#pragma once

#include "win32/WinApi.h"

#include <optional>
#include <string>
#include <vector>

// The common file dialogs. A filter is "Desc|pattern|Desc|pattern", as the
// commands state it; the dialogs get it with NULs in place of the bars.
std::wstring DialogFilter(const std::wstring& barFilter);

// The open dialog: existing files in an existing folder, several at once,
// no read-only box, starting in the current folder. Nothing when cancelled.
std::optional<std::vector<std::wstring>> OpenFiles(HWND owner, const std::wstring& title,
                                                   const std::wstring& filter,
                                                   const std::wstring& fileName = {});

// The paths a multi-select answer names: the folder then the names, NUL
// between them, or one full path alone.
std::vector<std::wstring> SelectedPaths(const wchar_t* answer);

// The save dialog: the system's own title, "txt" added to a name typed
// without extension, a question before an existing file is replaced; it
// proposes fileName. Nothing when cancelled.
std::optional<std::wstring> SaveFile(HWND owner, const std::wstring& filter,
                                     const std::wstring& fileName);
