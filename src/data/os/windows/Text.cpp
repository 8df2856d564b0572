/*
 * Converts text between UTF-8 and UTF-16 by asking the system for the length first, then filling a
 * string of exactly that size; the environment lookup passes its name and value through the same
 * conversions.
 */
#include "os/windows/Native.h"

#include <vector>

namespace karbules::os::windows {

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // An explicit size, not -1, keeps zeros inside the text and counts no terminator: the two
    // bytes of "é" give 1.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::string Narrow(const wchar_t* text) {
    return text ? Narrow(std::wstring(text)) : std::string();
}

std::optional<std::string> Variable(const char* name) {
    const std::wstring wideName = Wide(name);
    std::vector<wchar_t> value(256);
    for (;;) {
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(),
                                                       static_cast<DWORD>(value.size()));
        // A variable set to nothing also gives 0; only the error, cleared before the call, tells
        // it from an unset one.
        if (length == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        // A fitting value is counted without its end, a longer one with it: 256 characters give
        // 257, then 256 on the next pass.
        if (length < value.size()) return Narrow(std::wstring(value.data(), length));
        value.resize(length); // the size it needs, its end included
    }
}

} // namespace karbules::os::windows
