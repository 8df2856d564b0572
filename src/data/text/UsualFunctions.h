#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace karbules {

// Which characters split a path into folders: "/" alone on Linux,
// backslash and colon on Windows.
enum class TPathRule { Posix, Windows };

#ifdef _WIN32
inline constexpr TPathRule NativePathRule = TPathRule::Windows;
#else
inline constexpr TPathRule NativePathRule = TPathRule::Posix;
#endif

// The path without its last extension: everything from the last full stop
// that follows the last delimiter is cut; otherwise the path comes back whole.
std::string RemoveExt(std::string_view path, TPathRule rule = NativePathRule);

// The part RemoveExt would cut, full stop included; empty when there is none.
std::string ExtractExt(std::string_view path, TPathRule rule = NativePathRule);

// A folder and a name joined by the rule's delimiter, as plain text.
std::string JoinPath(std::string_view folder, std::string_view name,
                     TPathRule rule = NativePathRule);

// Decimal, or hexadecimal after "$", "0x" or "0X", with an optional sign;
// nothing else around it. Empty when the text is no number or leaves the
// signed 32-bit range.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// Strictly decimal digits with an optional minus sign, for line numbers.
std::optional<std::int64_t> ParseInt64(std::string_view text);

// A to Z become a to z; every other byte stays as it is.
constexpr char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string AsciiLower(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
std::string_view TrimBlanks(std::string_view text);

} // namespace karbules
