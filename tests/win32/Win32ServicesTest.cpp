#include "win32/ErrorBox.h"
#include "win32/FileDialogs.h"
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
