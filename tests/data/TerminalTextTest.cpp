/*
 * Checks the text helpers that prepare counts, messages and karbule lines for a terminal. Four of
 * the tests run a table of inputs through one function and compare each result exactly; the
 * charset test asks for yes or no by name. KarbuleLineText is tested last of the text functions
 * because it joins two steps, decoding and showing controls, whose order affects the result.
 */
#include "format/TerminalText.h"

#include <gtest/gtest.h>

namespace karbules {
namespace {

TEST(TerminalText, CountTextTakesTheSingularForOneAlone) {
    // Only exactly 1 is singular: -1 takes the plural, and so does 11 although it ends in 1.
    const std::vector<std::pair<std::int64_t, std::string>> table = {
        {0, "0 indexes"}, {1, "1 index"}, {2, "2 indexes"}, {-1, "-1 indexes"}, {11, "11 indexes"}};
    for (const auto& [count, text] : table)
        EXPECT_EQ(CountText(count, "index", "indexes"), text) << count;
}

TEST(TerminalText, OneLineTextMakesEachRunOfBreaksOneSpace) {
    // A run of breaks at either end vanishes instead of becoming a space, so "\ra\r" gives "a",
    // while blanks already in the text are not trimmed.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"plain", "plain"},
        {"a\rb", "a b"},
        {"a\r\nb\nc", "a b c"},
        {"a\r\r\rb", "a b"},
        {"\ra\r", "a"},
        {"\r\n", ""},
        {"", ""},
        {" kept blanks ", " kept blanks "},
    };
    for (const auto& [text, line] : table)
        EXPECT_EQ(OneLineText(text), line) << text;
}

// What reaches a terminal cannot drive it: no escape, no bell, no C1
// control; the tab stays, and printable text is left alone.
TEST(TerminalText, VisibleControlsUseCaretNotation) {
    struct TRow {
        const char* name;
        std::string text;
        bool eightBit;
        std::string shown;
    };
    // A C1 control is shown as its two-character escape form: 0x9B less 0x40 is 0x5B, hence "^[[".
    // As a lone byte it counts only with eightBit set. Literals are split after a hex escape
    // because the escape would swallow a following digit such as the 2 of "2J"; the length 7 keeps
    // the text after the zero byte.
    const std::vector<TRow> table = {
        {"set title", "\x1B]0;owned\x07", false, "^[]0;owned^G"},
        {"clear screen", "\x1B[2J", false, "^[[2J"},
        {"clipboard write", "\x1B]52;c;aGk=\x07", false, "^[]52;c;aGk=^G"},
        {"tab kept, others shown", std::string("a\tb\0c\x7F\x1F", 7), false, "a\tb^@c^?^_"},
        {"line breaks inside a line", "a\rb\nc", false, "a^Mb^Jc"},
        {"C1 CSI in UTF-8",
         "\xC2\x9B"
         "2J",
         false, "^[[2J"},
        {"C1 OSC and ST in UTF-8",
         "\xC2\x9D"
         "0;t\xC2\x9C",
         false, "^[]0;t^[\\"},
        {"UTF-8 characters stay", "\xC3\xA4 \xE2\x82\xAC \xC2\xA0", false,
         "\xC3\xA4 \xE2\x82\xAC \xC2\xA0"},
        {"bytes of text that is no UTF-8 stay", "\x9B\xE4", false, "\x9B\xE4"},
        {"C1 bytes for a single-byte terminal",
         "\x9B"
         "2J \xE4",
         true, "^[[2J \xE4"},
        {"plain text", "Well begun", false, "Well begun"},
    };
    for (const auto& row : table)
        EXPECT_EQ(VisibleControls(row.text, row.eightBit), row.shown) << row.name;
}

TEST(TerminalText, KarbuleLineTextDecodesThenShowsControls) {
    // 0x93 and 0x94 are curly quotes in Windows-1252 but C1 controls to an eight-bit terminal, so
    // this one line tells the forms apart.
    const std::string line = "\x93"
                             "a\x94\x1B[2J";
    struct TRow {
        TKarbuleForm form;
        std::string text;
    };
    const std::vector<TRow> table = {
        {{false, false, false}, line},
        {{true, false, false},
         "\xE2\x80\x9C"
         "a\xE2\x80\x9D\x1B[2J"},
        {{true, true, false},
         "\xE2\x80\x9C"
         "a\xE2\x80\x9D^[[2J"},
        {{false, true, false},
         "\x93"
         "a\x94^[[2J"},
        {{false, true, true},
         "^[S"
         "a^[T^[[2J"},
        // Decoded text is UTF-8, whatever the terminal's bytes would be.
        {{true, true, true},
         "\xE2\x80\x9C"
         "a\xE2\x80\x9D^[[2J"},
    };
    // On a mismatch the three flags print as digits, such as 011 for the row that does not decode.
    for (const auto& row : table)
        EXPECT_EQ(KarbuleLineText(line, row.form), row.text)
            << row.form.Decode << row.form.ShowControls << row.form.EightBitControls;
}

TEST(TerminalText, CharsetNames) {
    for (const char* name : {"UTF-8", "utf8", "UTF8", "utf-8"})
        EXPECT_TRUE(IsUtf8Charset(name)) << name;
    for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-15", "", "UTF-16"})
        EXPECT_FALSE(IsUtf8Charset(name)) << name;
    // Multibyte charsets such as EUC-JP must be refused below, since there a byte in the C1 range
    // can be part of a character.
    for (const char* name : {"ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-15", "KOI8-R", "CP1251"})
        EXPECT_TRUE(IsSingleByteCharset(name)) << name;
    for (const char* name : {"UTF-8", "EUC-JP", "GB18030", "BIG5", ""})
        EXPECT_FALSE(IsSingleByteCharset(name)) << name;
}

} // namespace
} // namespace karbules
