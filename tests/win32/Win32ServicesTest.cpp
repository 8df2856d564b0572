#include "win32/ErrorBox.h"
#include "win32/FileDialogs.h"
#include "win32/OptionsDialog.h"
#include "win32/RunValue.h"
#include "win32/StartupWait.h"
#include "win32/WinApi.h"

#include <gtest/gtest.h>

namespace {

std::wstring RunValueNow() {
    wchar_t data[1024] = {};
    DWORD bytes = sizeof(data);
    if (RegGetValueW(HKEY_CURRENT_USER, RunKeyPath, RunValueName, RRF_RT_REG_SZ, nullptr, data,
                     &bytes) != ERROR_SUCCESS)
        return L"<none>";
    return data;
}

// The Run value in the test's own wine prefix: written with the quoted
// path, a blank in it, then removed; a second removal is no error.
TEST(RunValue, WrittenQuotedThenRemoved) {
    const std::wstring exe = L"C:\\Program Files\\Karbules\\karbules.exe";
    WriteRunValue(true, exe);
    EXPECT_EQ(RunValueNow(), L"\"C:\\Program Files\\Karbules\\karbules.exe\" -delay");
    WriteRunValue(false, exe);
    EXPECT_EQ(RunValueNow(), L"<none>");
    EXPECT_NO_THROW(WriteRunValue(false, exe));
}

struct TWaitCase {
    const char* Name;
    std::vector<std::wstring> Arguments;
    std::int32_t Delay;
    std::uint32_t Expected;
};

class StartupWait : public ::testing::TestWithParam<TWaitCase> {};

TEST_P(StartupWait, WaitsOnlyForExactlyDelayFirst) {
    const TWaitCase& c = GetParam();
    EXPECT_EQ(StartupWaitMs(c.Arguments, c.Delay), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Arguments, StartupWait,
                         ::testing::Values(TWaitCase{"Delay", {L"-delay"}, 300, 300},
                                           TWaitCase{"DelayThenMore", {L"-delay", L"x"}, 300, 300},
                                           TWaitCase{"Capitals", {L"-DELAY"}, 300, 0},
                                           TWaitCase{"Slash", {L"/delay"}, 300, 0},
                                           TWaitCase{"Second", {L"x", L"-delay"}, 300, 0},
                                           TWaitCase{"None", {}, 300, 0},
                                           TWaitCase{"Zero", {L"-delay"}, 0, 0},
                                           TWaitCase{"Negative", {L"-delay"}, -5, 0},
                                           TWaitCase{"Huge", {L"-delay"}, 2147483647, 600000}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FileDialogs, FilterBarsBecomeNulsEndedByTwo) {
    EXPECT_EQ(DialogFilter(L"Text (*.txt)|*.txt"), std::wstring(L"Text (*.txt)\0*.txt\0", 19));
}

TEST(FileDialogs, MultiSelectAnswerGivesFullPaths) {
    const wchar_t several[] = L"C:\\data\0a.ndx\0b c.ndx\0";
    EXPECT_EQ(SelectedPaths(several),
              (std::vector<std::wstring>{L"C:\\data\\a.ndx", L"C:\\data\\b c.ndx"}));
    const wchar_t root[] = L"C:\\\0a.ndx\0b.ndx\0";
    EXPECT_EQ(SelectedPaths(root), (std::vector<std::wstring>{L"C:\\a.ndx", L"C:\\b.ndx"}));
    const wchar_t one[] = L"C:\\data\\a.ndx\0";
    EXPECT_EQ(SelectedPaths(one), (std::vector<std::wstring>{L"C:\\data\\a.ndx"}));
}

TEST(ErrorBox, MessageGetsOneFullStop) {
    EXPECT_EQ(ErrorReportText("Cannot open file C:\\x"), L"Cannot open file C:\\x.");
    EXPECT_EQ(ErrorReportText("Done."), L"Done.");
}

} // namespace

namespace {

struct TDelayCase {
    const char* Name;
    std::wstring Text;
    std::optional<std::int32_t> Expected;
};

class DelayText : public ::testing::TestWithParam<TDelayCase> {};

// Text that is no signed 32-bit number keeps the old delay.
TEST_P(DelayText, IsAWholeNumberOrNothing) {
    EXPECT_EQ(DelayFromText(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, DelayText,
                         ::testing::Values(TDelayCase{"Plain", L"1500", 1500},
                                           TDelayCase{"LeadingZeros", L"007", 7},
                                           TDelayCase{"Largest", L"2147483647", 2147483647},
                                           TDelayCase{"TooLarge", L"2147483648", std::nullopt},
                                           TDelayCase{"Empty", L"", std::nullopt},
                                           TDelayCase{"Pasted", L"12ab", std::nullopt},
                                           TDelayCase{"Blank", L" 12", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A to D and I to K hold the system colours, the other slots nothing.
TEST(OptionsDialog, CustomColoursStartFromTheSystemColours) {
    const auto colors = PresetCustomColors();
    EXPECT_EQ(colors[0], GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(colors[3], GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(colors[8], GetSysColor(COLOR_CAPTIONTEXT));
    EXPECT_EQ(colors[10], GetSysColor(COLOR_WINDOWTEXT));
    for (int empty : {4, 5, 6, 7, 11, 12, 13, 14, 15})
        EXPECT_EQ(colors[std::size_t(empty)], RGB(255, 255, 255)) << "slot " << empty;
}

} // namespace
