#include "win32/EditLines.h"

#include <gtest/gtest.h>

namespace {

// A real multi-line EDIT, as the main window has it, 580 pixels wide.
class EditLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        FEdit = CreateWindowExW(
            0, L"EDIT", L"", WS_POPUP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_NOHIDESEL, 0,
            0, 580, 352, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Wine makes windows only with a display; the end-to-end run, which
        // has one, shows these lines through the window as well.
        if (!FEdit) GTEST_SKIP() << "no window can be made here (wine without a display)";
    }
    void TearDown() override {
        if (FEdit) DestroyWindow(FEdit);
    }
    void SetText(const std::wstring& text) { SetWindowTextW(FEdit, text.c_str()); }

    HWND FEdit = nullptr;
};

TEST_F(EditLinesTest, HardLinesWithoutTheLastEmptyOne) {
    SetText(L"one\r\n\r\nthree\r\n");
    const std::vector<TDisplayedLine> lines = DisplayedLines(FEdit);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Text, L"one");
    EXPECT_EQ(lines[1].Text, L"");
    EXPECT_EQ(lines[2].Text, L"three");
    EXPECT_EQ(lines[2].HardLine, 2u);
}

// A line wider than the edit is two or more displayed lines of one hard
// line, and they hold its whole text between them.
TEST_F(EditLinesTest, WrappedLineIsSeveralDisplayedLinesOfOneHardLine) {
    std::wstring longLine;
    for (int i = 0; i < 60; ++i)
        longLine += L"word ";
    SetText(longLine + L"\r\nnext\r\n");
    const std::vector<TDisplayedLine> lines = DisplayedLines(FEdit);
    ASSERT_GE(lines.size(), 3u);
    std::wstring joined;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].HardLine, 0u);
        joined += lines[i].Text;
    }
    EXPECT_EQ(joined, longLine);
    EXPECT_EQ(lines.back().Text, L"next");
    EXPECT_EQ(lines.back().HardLine, 1u);
}

TEST_F(EditLinesTest, CaretLineAndColumnCountCrLf) {
    SetText(L"abc\r\ndefg\r\n");
    SendMessageW(FEdit, EM_SETSEL, 7, 7);
    const TCaretLineCol place = GetCaretLineCol(FEdit);
    EXPECT_EQ(place.Line, 1);
    EXPECT_EQ(place.Col, 2);
}

} // namespace
