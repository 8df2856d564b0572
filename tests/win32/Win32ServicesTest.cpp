#include "win32/ColorScheme.h"
#include "win32/DesktopOptions.h"
#include "win32/ErrorBox.h"
#include "win32/FileDialogs.h"
#include "win32/OptionsDialog.h"
#include "win32/RunValue.h"
#include "win32/SingleInstance.h"
#include "win32/StartupWait.h"
#include "win32/TrayIcon.h"
#include "win32/WinApi.h"

#include <gtest/gtest.h>
#include <optional>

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

namespace {

const wchar_t* const PersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void SetAppsUseLightTheme(std::optional<DWORD> value) {
    if (!value) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, PersonalizeKey, L"AppsUseLightTheme");
        return;
    }
    RegSetKeyValueW(HKEY_CURRENT_USER, PersonalizeKey, L"AppsUseLightTheme", REG_DWORD, &*value,
                    sizeof(DWORD));
}

} // namespace

// The user's choice in the test's own wine prefix: light, dark, or none
// where the value is missing.
TEST(ColorScheme, AppsUseLightThemeReadFromTheUsersKey) {
    const struct {
        std::optional<DWORD> Stored;
        std::optional<bool> Light;
    } cases[] = {{1, true}, {0, false}, {std::nullopt, std::nullopt}};
    for (const auto& c : cases) {
        SetAppsUseLightTheme(c.Stored);
        EXPECT_EQ(AppsUseLightTheme(), c.Light) << (c.Stored ? int(*c.Stored) : -1);
    }
}

TEST(ColorScheme, OnlyTheColorSetChangeCounts) {
    EXPECT_TRUE(IsColorSchemeChange(LPARAM(L"ImmersiveColorSet")));
    EXPECT_FALSE(IsColorSchemeChange(LPARAM(L"WindowsThemeElement")));
    EXPECT_FALSE(IsColorSchemeChange(0));
    EXPECT_NE(SchemeColors(true).Window, SchemeColors(false).Window);
    EXPECT_EQ(SchemeColors(false).Window, RGB(30, 30, 30));
}

struct TMinutesCase {
    const char* Name;
    std::wstring Text;
    std::optional<std::int32_t> Minutes;
};

class MinutesText : public ::testing::TestWithParam<TMinutesCase> {};

TEST_P(MinutesText, ReadAsTheClockTakesIt) {
    EXPECT_EQ(MinutesFromText(GetParam().Text), GetParam().Minutes);
}

INSTANTIATE_TEST_SUITE_P(Texts, MinutesText,
                         ::testing::Values(TMinutesCase{"Minutes", L"15", 15},
                                           TMinutesCase{"Never", L"0", 0},
                                           TMinutesCase{"OverADay", L"99999", 1440},
                                           TMinutesCase{"Empty", L"", std::nullopt},
                                           TMinutesCase{"TooLong", L"99999999999", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A tick shows another karbule in a window one sees, a balloon otherwise,
// and nothing while a dialog of ours is open.
TEST(ClockTick, WhatATickDoes) {
    const struct {
        bool Visible, Minimised, Modal;
        TTickAction Action;
    } cases[] = {
        {true, false, false, TTickAction::ShowInWindow}, {true, true, false, TTickAction::Notify},
        {false, false, false, TTickAction::Notify},      {true, false, true, TTickAction::Nothing},
        {false, false, true, TTickAction::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickAction(c.Visible, c.Minimised, c.Modal), c.Action)
            << c.Visible << c.Minimised << c.Modal;
}

// The tip and the balloon's fields hold so many characters with their NUL:
// a longer text is cut with an ellipsis, never inside a surrogate pair.
TEST(TrayIcon, TextsFitTheirFields) {
    EXPECT_EQ(FitField(L"short", 128), L"short");
    EXPECT_EQ(FitField(std::wstring(127, L'a'), 128), std::wstring(127, L'a'));
    EXPECT_EQ(FitField(std::wstring(128, L'a'), 128), std::wstring(126, L'a') + L"\u2026");
    const std::wstring pairAtTheCut = std::wstring(125, L'a') + L"\U0001F600" + L"bbb";
    EXPECT_EQ(FitField(pairAtTheCut, 128), std::wstring(125, L'a') + L"\u2026");
}

TEST(SingleInstance, NextAnywhereOnTheLine) {
    EXPECT_TRUE(IsNextStart({L"--next"}));
    EXPECT_TRUE(IsNextStart({L"-delay", L"--next"}));
    EXPECT_FALSE(IsNextStart({L"-next"}));
    EXPECT_FALSE(IsNextStart({}));
}
