/*
 * Splits and joins paths as plain text, reads whole numbers strictly, and compares, lowers and
 * trims text byte by byte, independent of the locale. RemoveExt and ExtractExt both cut where
 * ExtensionStart finds the full stop, so their results put together give the path again. The
 * number readers return an empty optional instead of throwing.
 */
#include "text/UsualFunctions.h"

#include <charconv>
#include <limits>

namespace karbules {

namespace {

bool IsDelimiter(char c, TPathRule rule) {
    if (rule == TPathRule::Windows) return c == '\\' || c == ':';
    return c == '/';
}

// Position of the full stop that starts the extension, or npos.
std::size_t ExtensionStart(std::string_view path, TPathRule rule) {
    // The index is tested before it is lowered, so the unsigned counter stops at 0 and an empty
    // path skips the loop. With the Posix rule "a.b/c" meets the slash first and has no extension,
    // while ".rc" is all extension.
    for (std::size_t i = path.size(); i-- > 0;) {
        if (path[i] == '.') return i;
        if (IsDelimiter(path[i], rule)) break;
    }
    return std::string_view::npos;
}

} // namespace

std::string RemoveExt(std::string_view path, TPathRule rule) {
    const auto dot = ExtensionStart(path, rule);
    return std::string(dot == std::string_view::npos ? path : path.substr(0, dot));
}

std::string ExtractExt(std::string_view path, TPathRule rule) {
    const auto dot = ExtensionStart(path, rule);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

std::string JoinPath(std::string_view folder, std::string_view name, TPathRule rule) {
    const char delimiter = rule == TPathRule::Windows ? '\\' : '/';
    // An empty folder still gets the delimiter, so "" and "a" give "/a" under the Posix rule.
    std::string result(folder);
    // The Windows rule joins as plain text (a drive root then holds two
    // backslashes); on Linux only the root "/" already ends with a slash.
    if (rule == TPathRule::Posix && !result.empty() && result.back() == '/') {
        result.append(name);
        return result;
    }
    result.push_back(delimiter);
    result.append(name);
    return result;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // The prefix is removed by hand because from_chars does not accept "0x" in base 16.
    int base = 10;
    if (!text.empty() && text[0] == '$') {
        base = 16;
        text.remove_prefix(1);
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Catches a sign or prefix with no digits after it, such as "-" or "0x".
    if (text.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // Stopping short of the end means stray characters, as in "12a"; a second sign fails too,
    // since an unsigned from_chars takes no minus.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // Checked before the sign is applied, so no huge magnitude is negated.
    constexpr std::uint64_t largest = std::numeric_limits<std::int32_t>::max();
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    if (magnitude > largest + (negative ? 1 : 0)) return std::nullopt;
    const std::int64_t value = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    if (text.empty() || text[0] == '+') return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value beyond 64 bits sets error, so it is refused, not clamped.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string AsciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = AsciiLower(c);
    return result;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    // Equal sizes also keep the index into b within range below.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// The result points into the caller's text, which must outlive it; line breaks are not trimmed,
// and text of blanks alone ends up empty.
std::string_view TrimBlanks(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace karbules
