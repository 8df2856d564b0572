#pragma once

#include "win32/WinApi.h"

#include <functional>
#include <string>

// The program's title: the caption of its error boxes and the About box's name.
inline const wchar_t* const AppTitle = L"Karbules";

// A message box owned by the window.
int ShowMessage(HWND owner, const std::wstring& caption, const std::wstring& text, UINT flags);

// The error report every command runs in: an error that leaves the command
// is shown in a box with the caption "Karbules", the error icon and its
// message with a full stop added when it lacks one; the program goes on.
// No exception may cross a window procedure. True when the command ended
// without error.
bool RunGuarded(HWND owner, const std::function<void()>& command);

// The message as the box shows it.
std::wstring ErrorReportText(const std::string& message);
