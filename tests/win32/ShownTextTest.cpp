#include "win32/ShownText.h"

#include <gtest/gtest.h>

using namespace karbules;

namespace {

struct TRoundTrip {
    const char* Name;
    TStringList Lines;
    std::vector<TLineEncoding> Encodings;
};

class ShownTextRoundTrip : public ::testing::TestWithParam<TRoundTrip> {};

// What the window shows goes back to the very bytes it was given, line by
// line in each line's own encoding, whole (saved) or displayed (favourites).
TEST_P(ShownTextRoundTrip, GivesBackTheBytes) {
    const TRoundTrip& c = GetParam();
    const TShownText shown = ShowLines(c.Lines);
    EXPECT_EQ(shown.Encodings, c.Encodings);

    std::string whole;
    for (const std::string& line : c.Lines)
        whole += line + "\r\n";
    EXPECT_EQ(EncodeWhole(shown.Text, shown), whole);

    std::vector<TDisplayedLine> displayed;
    std::size_t start = 0;
    for (std::size_t i = 0; i < c.Lines.size(); ++i) {
        const std::size_t end = shown.Text.find(L"\r\n", start);
        displayed.push_back({shown.Text.substr(start, end - start), i});
        start = end + 2;
    }
    EXPECT_EQ(EncodeDisplayed(displayed, shown), c.Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ShownTextRoundTrip,
    ::testing::Values(
        TRoundTrip{"Ascii",
                   {"abc", "", "d e"},
                   {TLineEncoding::Utf8, TLineEncoding::Utf8, TLineEncoding::Utf8}},
        TRoundTrip{
            "Utf8", {"caf\xC3\xA9", "\xE2\x82\xAC"}, {TLineEncoding::Utf8, TLineEncoding::Utf8}},
        // Windows-1252 beside UTF-8, as a favourites file gathers them; the
        // bytes 1252 leaves undefined come back as well.
        TRoundTrip{"Mixed",
                   {"caf\xE9", "caf\xC3\xA9", "\x80\x81\x9D"},
                   {TLineEncoding::Windows1252, TLineEncoding::Utf8, TLineEncoding::Windows1252}},
        TRoundTrip{"NoLines", {}, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ShownText, ShowsEachLineFollowedByCrLf) {
    const TShownText shown = ShowLines({"caf\xE9", "b"});
    EXPECT_EQ(shown.Text, L"caf\u00e9\r\nb\r\n");
}

// A wrapped line is two displayed lines of one hard line: both take its encoding.
TEST(ShownText, WrappedPiecesTakeTheirHardLinesEncoding) {
    const TShownText shown = ShowLines({"ab\xE9"});
    const std::vector<TDisplayedLine> displayed{{L"a", 0}, {L"b\u00e9", 0}};
    EXPECT_EQ(EncodeDisplayed(displayed, shown), (TStringList{"a", "b\xE9"}));
}

// A character Windows-1252 cannot write keeps its line in UTF-8.
TEST(ShownText, CharacterBeyondWindows1252StaysUtf8) {
    EXPECT_EQ(EncodeLine(L"\u0394", TLineEncoding::Windows1252), "\xCE\x94");
}

} // namespace
