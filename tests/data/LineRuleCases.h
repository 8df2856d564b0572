#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace karbules::test {

// Texts that every way of cutting bytes into lines must cut alike, each
// with the lines it holds by hand: when a byte 0x00 is ordinary (karbule and
// settings files) and when it ends the text (string lists).
struct TLineRuleCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Lines;
    std::vector<std::string> LinesToNul;
};

// The size of a read of the line reader and of the search.
inline constexpr std::size_t LineRuleReadPiece = 64 * 1024;

inline std::vector<TLineRuleCase> LineRuleCases() {
    using namespace std::string_literals;
    const std::string longLine(LineRuleReadPiece - 3, 'x');
    return {
        {"empty", "", {}, {}},
        {"no line end", "abc", {"abc"}, {"abc"}},
        {"LF", "a\nb", {"a", "b"}, {"a", "b"}},
        {"CR", "a\rb", {"a", "b"}, {"a", "b"}},
        {"CR LF", "a\r\nb", {"a", "b"}, {"a", "b"}},
        {"LF CR is two", "a\n\rb", {"a", "", "b"}, {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}, {"a", "", "b"}},
        {"trailing LF", "a\n", {"a"}, {"a"}},
        {"trailing CR", "a\r", {"a"}, {"a"}},
        {"trailing CR LF", "a\r\n", {"a"}, {"a"}},
        {"empty lines", "\n\r\n\r", {"", "", ""}, {"", "", ""}},
        {"separators", "a\r\n%\r\n%\rb\n%", {"a", "%", "%", "b", "%"}, {"a", "%", "%", "b", "%"}},
        {"NUL", "a\0b\nc\r\nd"s, {"a\0b"s, "c", "d"}, {"a"}},
        {"NUL after a line end", "a\r\n\0b"s, {"a", "\0b"s}, {"a"}},
        {"NUL first", "\0a\nb"s, {"\0a"s, "b"}, {}},
        // The CR ends the first read and its LF starts the next.
        {"CR LF split across reads",
         longLine + "\n%\r\nb\r\n",
         {longLine, "%", "b"},
         {longLine, "%", "b"}},
        {"CR at the end of a read, no LF",
         longLine + "\n%\rb",
         {longLine, "%", "b"},
         {longLine, "%", "b"}},
        {"line across reads",
         longLine + "yyyy\r\nz",
         {longLine + "yyyy", "z"},
         {longLine + "yyyy", "z"}},
    };
}

} // namespace karbules::test
