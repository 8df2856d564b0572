// Karbule bytes as UTF-8 text: each line UTF-8 where valid, else Windows-1252.
#include "format/TextEncoding.h"

#include <gtest/gtest.h>

namespace karbules {
namespace {

TEST(TextEncoding, EachLineIsUtf8WhereValidElseWindows1252) {
    struct TRow {
        const char* name;
        TStringList lines;
        std::string text;
    };
    const std::vector<TRow> table = {
        {"no lines", {}, ""},
        {"ASCII, lines joined", {"Well begun", "is half done"}, "Well begun\nis half done"},
        {"empty lines kept", {"", "a", ""}, "\na\n"},
        {"UTF-8 as it is",
         {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
         "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"a byte-order mark stays", {"\xEF\xBB\xBFmark"}, "\xEF\xBB\xBFmark"},
        {"Latin-1", {"caf\xE9 \xA9"}, "caf\xC3\xA9 \xC2\xA9"},
        // Quotation marks, ellipsis, euro sign and dash: boxes when read as Latin-1.
        {"Windows-1252 punctuation",
         {"\x93Zitat\x85\x94 \x80 \x96"},
         "\xE2\x80\x9CZitat\xE2\x80\xA6\xE2\x80\x9D \xE2\x82\xAC \xE2\x80\x93"},
        {"the five undefined bytes as Latin-1",
         {"\x81\x8D\x8F\x90\x9D"},
         "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"each line on its own", {"caf\xC3\xA9", "caf\xE9"}, "caf\xC3\xA9\ncaf\xC3\xA9"},
        {"one bad byte makes the line Windows-1252", {"\xC3\xA9\xFF"}, "\xC3\x83\xC2\xA9\xC3\xBF"},
        {"overlong slash", {"\xC0\xAF"}, "\xC3\x80\xC2\xAF"},
        {"overlong three bytes", {"\xE0\x80\xAF"}, "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
        {"surrogate", {"\xED\xA0\x80"}, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"past U+10FFFF", {"\xF4\x90\x80\x80"}, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"cut short at the end", {"a\xE2\x82"}, "a\xC3\xA2\xE2\x80\x9A"},
        {"a lone continuation byte", {"\x80"}, "\xE2\x82\xAC"},
        {"U+10FFFF itself", {"\xF4\x8F\xBF\xBF"}, "\xF4\x8F\xBF\xBF"},
        {"a zero byte is a character", {std::string("a\0b", 3)}, std::string("a\0b", 3)},
    };
    for (const auto& row : table)
        EXPECT_EQ(KarbuleToUtf8(row.lines), row.text) << row.name;
}

// Long runs of ASCII are passed over a word at a time: what follows one must
// be read wherever the run ends.
TEST(TextEncoding, Utf8IsCheckedAtEveryPlaceInALine) {
    const std::vector<std::pair<std::string, bool>> sequences = {
        {"\xC3\xA9", true}, {"\xF0\x9F\x98\x80", true}, {"\xFF", false}, {"\xE2\x82", false},
        {"\x80", false},    {"\xC0\xAF", false},
    };
    for (const auto& [sequence, valid] : sequences)
        for (std::size_t before = 0; before <= 17; ++before)
            for (const std::size_t after : {0u, 1u, 9u}) {
                const std::string line =
                    std::string(before, 'a') + sequence + std::string(after, 'b');
                EXPECT_EQ(IsValidUtf8(line), valid) << before << " " << after;
            }
}

TEST(TextEncoding, Latin1CoversEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    const std::string text = Latin1ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(text));
    EXPECT_EQ(text.size(), 128u + 2u * 128u);
    EXPECT_EQ(text.substr(text.size() - 2), "\xC3\xBF");
}

// Every byte is one character and comes back as itself, so what the window
// writes back of a Windows-1252 line is the very bytes it read.
TEST(TextEncoding, Windows1252GoesBackToTheSameBytes) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    const std::string text = Windows1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(text));
    std::string bytes;
    ASSERT_TRUE(Utf8ToWindows1252(text, bytes));
    EXPECT_EQ(bytes, all);
}

TEST(TextEncoding, Utf8ToWindows1252RefusesWhatItCannotWrite) {
    const std::vector<std::pair<std::string, const char*>> table = {
        {"\xE2\x82\xAC", "\x80"},  // the euro sign has its byte
        {"\xC5\x93", "\x9C"},      // so has the oe ligature
        {"\xE2\x82\xAD", nullptr}, // the next character has none
        {"\xD0\x96", nullptr},     // nor has Cyrillic
        {"\xFF", nullptr},         // nor has text that is no UTF-8
    };
    for (const auto& [text, expected] : table) {
        std::string bytes;
        const bool written = Utf8ToWindows1252(text, bytes);
        EXPECT_EQ(written, expected != nullptr) << text;
        if (expected && written) {
            EXPECT_EQ(bytes, expected) << text;
        }
    }
}

} // namespace
} // namespace karbules
