#pragma once

#include "win32/WinApi.h"

#include <string>

// The About box: the program's name, version and makers, the contact
// address and web address as links (a click opens them, maximised).
void ShowAboutBox(HWND owner);

// The read-only viewer of a text file (the read-me), lines wrapped. A file
// that cannot be read gives the box "Error opening  <path>" instead.
void ShowTextFile(HWND owner, const std::wstring& caption, const std::string& fileName);
