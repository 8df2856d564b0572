#pragma once

#include <string>
#include <string_view>

// The core speaks UTF-8, Win32 UTF-16: the two conversions, used at every
// call that crosses. Invalid input becomes U+FFFD rather than an error.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
