/*
 * Checks the path, number and text helpers against fixed inputs and answers. The path cases name
 * their rule as an argument, so the Windows and the POSIX behaviour are both tested on whatever
 * system runs this. The splitting and number tables feed parameterised suites, where each row is a
 * test of its own; joining and lower-casing are checked in plain tests.
 */
#include "text/UsualFunctions.h"

#include <gtest/gtest.h>

namespace karbules {
namespace {

// withoutExt and ext must spell path again when joined, so the full stop belongs to ext: "art."
// splits into "art" and ".".
struct TPathCase {
    const char* path;
    TPathRule rule;
    const char* withoutExt;
    const char* ext;
};

class PathRules : public ::testing::TestWithParam<TPathCase> {};

TEST_P(PathRules, RemoveExtAndExtractExtSplitAtTheLastFullStop) {
    const auto& c = GetParam();
    EXPECT_EQ(RemoveExt(c.path, c.rule), c.withoutExt);
    EXPECT_EQ(ExtractExt(c.path, c.rule), c.ext);
    EXPECT_EQ(RemoveExt(c.path, c.rule) + ExtractExt(c.path, c.rule), c.path);
}

// A full stop counts only behind the last delimiter. In C:\data.old\art it lies before the last
// backslash, so the extension is empty; in C:art.x the colon is the delimiter and ".x" is split
// off.
INSTANTIATE_TEST_SUITE_P(
    Table, PathRules,
    ::testing::Values(TPathCase{R"(C:\data\art.ndx)", TPathRule::Windows, R"(C:\data\art)", ".ndx"},
                      TPathCase{R"(C:\data\art.txt.ndx)", TPathRule::Windows, R"(C:\data\art.txt)",
                                ".ndx"},
                      TPathCase{R"(C:\data\art.)", TPathRule::Windows, R"(C:\data\art)", "."},
                      TPathCase{R"(C:\data.old\art)", TPathRule::Windows, R"(C:\data.old\art)", ""},
                      TPathCase{"art", TPathRule::Windows, "art", ""},
                      TPathCase{"C:art.x", TPathRule::Windows, "C:art", ".x"},
                      TPathCase{"C:.x\\y", TPathRule::Windows, "C:.x\\y", ""},
                      // A forward slash is no delimiter for the Windows rule.
                      TPathCase{"a.b/c", TPathRule::Windows, "a", ".b/c"},
                      TPathCase{"/data/art.ndx", TPathRule::Posix, "/data/art", ".ndx"},
                      TPathCase{"/data.old/art", TPathRule::Posix, "/data.old/art", ""},
                      TPathCase{"/data/my.docs/fav", TPathRule::Posix, "/data/my.docs/fav", ""},
                      // Backslash and colon are ordinary name characters on Linux.
                      TPathCase{"/data/a.b\\c", TPathRule::Posix, "/data/a", ".b\\c"},
                      TPathCase{"/data/x:y.TXT", TPathRule::Posix, "/data/x:y", ".TXT"},
                      TPathCase{"", TPathRule::Posix, "", ""}));

TEST(JoinPath, JoinsAsPlainTextByTheRule) {
    EXPECT_EQ(JoinPath(R"(C:\work)", "Favorites.txt", TPathRule::Windows),
              R"(C:\work\Favorites.txt)");
    // The Windows rule puts its backslash in even after a folder that ends with one, while the
    // POSIX rule below adds none to "/".
    EXPECT_EQ(JoinPath(R"(C:\)", "Favorites.txt", TPathRule::Windows), R"(C:\\Favorites.txt)");
    EXPECT_EQ(JoinPath("/home/u", "Favorites.txt", TPathRule::Posix), "/home/u/Favorites.txt");
    EXPECT_EQ(JoinPath("/", "Favorites.txt", TPathRule::Posix), "/Favorites.txt");
}

// An empty value means the text must be refused as a whole; no row expects a part of the text to
// be read.
struct TIntCase {
    const char* text;
    std::optional<std::int32_t> value;
};

class IntegerRule : public ::testing::TestWithParam<TIntCase> {};

TEST_P(IntegerRule, ReadsDecimalAndHexInTheSigned32BitRange) {
    EXPECT_EQ(ParseInt32(GetParam().text), GetParam().value) << GetParam().text;
}

// The limits differ by sign: 2147483648 is refused but -2147483648 is read. Hex follows the same
// range, so $80000000, which is 2147483648, is refused and does not wrap to a negative number. A
// sign stands before the prefix, as in -$10 for -16.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerRule,
    ::testing::Values(TIntCase{"5000", 5000}, TIntCase{"-1", -1}, TIntCase{"+7", 7},
                      TIntCase{"0x1388", 5000}, TIntCase{"0X1388", 5000}, TIntCase{"$1388", 5000},
                      TIntCase{"-$10", -16}, TIntCase{"2147483647", 2147483647},
                      TIntCase{"-2147483648", INT32_MIN}, TIntCase{"2147483648", std::nullopt},
                      TIntCase{"$80000000", std::nullopt},
                      TIntCase{"99999999999999999999", std::nullopt}, TIntCase{"", std::nullopt},
                      TIntCase{"-", std::nullopt}, TIntCase{"$", std::nullopt},
                      TIntCase{"0x", std::nullopt}, TIntCase{"abc", std::nullopt},
                      TIntCase{"12 3", std::nullopt}, TIntCase{"12abc", std::nullopt},
                      TIntCase{"yes", std::nullopt}, TIntCase{"1.5", std::nullopt},
                      TIntCase{"--5", std::nullopt}));

// Only A to Z change: the bytes beside them and every byte above 0x7F
// (Latin-1 or UTF-8 capitals) stay, in one byte as in a text.
TEST(AsciiLower, LowersOnlyTheAsciiCapitals) {
    // "@" and "[" are the bytes just outside A to Z, "`" and "{" those just outside a to z, so a
    // range wrong by one shows here.
    const std::pair<std::string, std::string> table[] = {
        {"Startup DELAY", "startup delay"}, {"@AZ[", "@az["},         {"`az{", "`az{"},
        {"\xC4\xD6", "\xC4\xD6"},           {"\xC3\x84", "\xC3\x84"}, {"", ""}};
    for (const auto& [text, lower] : table)
        EXPECT_EQ(AsciiLower(text), lower) << text;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(AsciiLower(std::string(1, c)), std::string(1, AsciiLower(c))) << b;
    }
    EXPECT_TRUE(SameTextAscii("Startup DELAY", "startup delay"));
    // These are a capital and its small letter in Latin-1; beyond ASCII the two count as different
    // texts.
    EXPECT_FALSE(SameTextAscii("\xC4", "\xE4"));
}

} // namespace
} // namespace karbules
