/*
 * Each conversion calls its Win32 function twice: a first call without a buffer returns the length
 * needed, the second fills a string of that length.
 */
#include "win32/Wide.h"

#include "win32/WinApi.h"

std::wstring Widen(std::string_view utf8) {
    // Win32 takes a length of zero as an error, so empty text returns early.
    if (utf8.empty()) return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring text(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), text.data(), size);
    return text;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string text(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), text.data(), size, nullptr,
                        nullptr);
    return text;
}
