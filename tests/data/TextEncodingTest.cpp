// Karbule bytes as UTF-8 text: each line UTF-8 where valid, else Latin-1.
#include "TextEncoding.h"

#include <gtest/gtest.h>

namespace karbules {
namespace {

TEST(TextEncoding, EachLineIsUtf8WhereValidElseLatin1) {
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
        {"each line on its own", {"caf\xC3\xA9", "caf\xE9"}, "caf\xC3\xA9\ncaf\xC3\xA9"},
        {"one bad byte makes the line Latin-1", {"\xC3\xA9\xFF"}, "\xC3\x83\xC2\xA9\xC3\xBF"},
        {"overlong slash", {"\xC0\xAF"}, "\xC3\x80\xC2\xAF"},
        {"overlong three bytes", {"\xE0\x80\xAF"}, "\xC3\xA0\xC2\x80\xC2\xAF"},
        {"surrogate", {"\xED\xA0\x80"}, "\xC3\xAD\xC2\xA0\xC2\x80"},
        {"past U+10FFFF", {"\xF4\x90\x80\x80"}, "\xC3\xB4\xC2\x90\xC2\x80\xC2\x80"},
        {"cut short at the end", {"a\xE2\x82"}, "a\xC3\xA2\xC2\x82"},
        {"a lone continuation byte", {"\x80"}, "\xC2\x80"},
        {"U+10FFFF itself", {"\xF4\x8F\xBF\xBF"}, "\xF4\x8F\xBF\xBF"},
        {"a zero byte is a character", {std::string("a\0b", 3)}, std::string("a\0b", 3)},
    };
    for (const auto& row : table)
        EXPECT_EQ(KarbuleToUtf8(row.lines), row.text) << row.name;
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

} // namespace
} // namespace karbules
