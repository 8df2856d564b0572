#pragma once

#include <string>

// Starting with Windows: the string value "Karbules" under the current
// user's Run key, holding the quoted executable path and "-delay".
inline const wchar_t* const RunKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline const wchar_t* const RunValueName = L"Karbules";

// "\"<path>\" -delay": the whole path quoted, blanks and all.
std::wstring RunValueData(const std::wstring& executablePath);

// Sets the value (on) or deletes it (off; a missing value is no error).
// Throws when the key can be neither opened nor created, or the value
// written or deleted.
void WriteRunValue(bool startWithWindows, const std::wstring& executablePath);
