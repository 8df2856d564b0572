/*
 * Checks the offset FindNextOffset gives when searching forward from a caret position, and the
 * message for a failed search. The case table feeds plain strings through HardLines and compares
 * one result per case, while the wrap test sets its offsets by hand, since HardLines ends each
 * string with CR LF.
 */
#include "win32/FindText.h"

#include <gtest/gtest.h>

namespace {

// Lines as a multi-line edit holds "text": each followed by CR LF.
std::vector<TFindLine> HardLines(const std::vector<std::wstring>& texts) {
    std::vector<TFindLine> lines;
    int offset = 0;
    for (const std::wstring& text : texts) {
        lines.push_back({text, offset});
        // The 2 is the CR LF, counted in offsets but not kept in the text: "one" at 0 puts "two
        // abc" at 5, so its "abc" is at 5 + 4 = 9.
        offset += int(text.size()) + 2;
    }
    lines.push_back({L"", offset});
    return lines;
}

struct TFindCase {
    // Ends the generated test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* Name;
    std::vector<std::wstring> Lines;
    int SelectionStart;
    std::wstring FindText;
    std::optional<int> Expected;
};

class FindNext : public ::testing::TestWithParam<TFindCase> {};

TEST_P(FindNext, FindsFromTheSelectionStart) {
    const TFindCase& c = GetParam();
    EXPECT_EQ(FindNextOffset(HardLines(c.Lines), c.SelectionStart, c.FindText), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindNext,
                         ::testing::Values(
                             // The occurrence at the caret is passed over, then each in turn.
                             TFindCase{"PassesTheCaret", {L"abc abc abc"}, 0, L"abc", 4},
                             TFindCase{"SecondSearch", {L"abc abc abc"}, 4, L"abc", 8},
                             TFindCase{"ThirdSearch", {L"abc abc abc"}, 8, L"abc", std::nullopt},
                             TFindCase{"OverlapPassedOver", {L"aaaa"}, 0, L"aa", 2},
                             TFindCase{"OverlapThenNothing", {L"aaaa"}, 2, L"aa", std::nullopt},
                             TFindCase{"AsciiCaseIgnored", {L"x Abc"}, 0, L"ABC", 2},
                             TFindCase{
                                 "AccentedCaseKept", {L"x \u00e9"}, 0, L"\u00c9", std::nullopt},
                             TFindCase{"NextLineCountsCrLf", {L"one", L"two abc"}, 0, L"abc", 9},
                             TFindCase{"InsideAnOccurrence", {L"abcabc"}, 1, L"abc", 3},
                             TFindCase{"EmptyText", {}, 0, L"a", std::nullopt},
                             TFindCase{"CaretOnLastEmptyLine", {L"abc"}, 5, L"abc", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A wrap splits a line into two displayed lines without characters between
// them: an occurrence across the wrap is not found.
TEST(FindNextWrapped, OccurrenceAcrossAWrapIsNotFound) {
    // The second line starts at 4, right after the four characters of the first; only its own end
    // adds CR LF, 4 + 3 + 2 = 9.
    const std::vector<TFindLine> lines{{L"xxab", 0}, {L"cyy", 4}, {L"", 9}};
    EXPECT_EQ(FindNextOffset(lines, 0, L"abc"), std::nullopt);
}

TEST(FindNextText, NotFoundQuotesTheTextAsTyped) {
    EXPECT_EQ(NotFoundText(L"AbC"), L"\"AbC\" not found between current position and end of text.");
}

} // namespace
