#include "win32/SearchWorker.h"

#include "TestFiles.h"
#include "search/KarbuleMatcher.h"

#include <gtest/gtest.h>

namespace {

using karbules::test::TTempDir;
using karbules::test::WriteBytes;

constexpr UINT NewsMessage = WM_APP + 7;

// A window of the test's thread that only receives the worker's messages.
class TMessageWindow {
public:
    TMessageWindow() {
        FWindow = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    }
    ~TMessageWindow() { DestroyWindow(FWindow); }
    TMessageWindow(const TMessageWindow&) = delete;
    TMessageWindow& operator=(const TMessageWindow&) = delete;
    HWND Handle() const { return FWindow; }

    // Waits for the next news message; its tag.
    WPARAM NextTag() {
        MSG message;
        GetMessageW(&message, FWindow, NewsMessage, NewsMessage);
        return message.wParam;
    }
    // The news messages already queued, taken off the queue.
    int Queued() {
        MSG message;
        int count = 0;
        while (PeekMessageW(&message, FWindow, NewsMessage, NewsMessage, PM_REMOVE))
            ++count;
        return count;
    }

private:
    HWND FWindow = nullptr;
};

karbules::TSearchQuery Query(const char* pattern, bool ignoreCase = false) {
    karbules::TSearchQuery query;
    query.Pattern = pattern;
    query.IgnoreCase = ignoreCase;
    query.Encoding = karbules::TPatternEncoding::Utf8;
    return query;
}

// Everything the search tells, message by message, until it ends.
TSearchNews RunToEnd(TSearchWorker& worker, TMessageWindow& window, WPARAM tag) {
    TSearchNews all;
    worker.Start();
    for (;;) {
        EXPECT_EQ(window.NextTag(), tag);
        TSearchNews news = worker.Take();
        for (auto& found : news.Found)
            all.Found.push_back(std::move(found));
        for (auto& failure : news.Failures)
            all.Failures.push_back(std::move(failure));
        all.DoneBytes = news.DoneBytes;
        all.TotalBytes = news.TotalBytes;
        if (news.Finished) {
            all.Finished = true;
            all.Stopped = news.Stopped;
            return all;
        }
    }
}

TEST(SearchWorker, ListsEachMatchWithItsFileLineAndFirstText) {
    const TTempDir folder;
    const std::string first = folder.File("first.txt"), second = folder.File("second.txt");
    WriteBytes(first,
               "Well begun.\r\n%\r\n\r\n   A stitch in time  \r\nsaves nine.\r\n%\r\nDeep.\r\n");
    WriteBytes(second, "Nine lives.\n%\nnone here\n");
    TMessageWindow window;
    TSearchWorker worker({first, folder.File("missing.txt"), second}, Query("NINE", true),
                         window.Handle(), NewsMessage, 42);
    const TSearchNews news = RunToEnd(worker, window, 42);
    ASSERT_EQ(news.Found.size(), 2u);
    EXPECT_EQ(news.Found[0].FileIndex, 0u);
    // The karbule starts on the empty line after the separator; it is
    // listed by its first line with text, trimmed.
    EXPECT_EQ(news.Found[0].FirstLine, 3u);
    EXPECT_EQ(news.Found[0].Text, L"A stitch in time");
    EXPECT_EQ(news.Found[1].FileIndex, 2u);
    EXPECT_EQ(news.Found[1].Text, L"Nine lives.");
    // The missing file is said, and the search went on past it.
    ASSERT_EQ(news.Failures.size(), 1u);
    EXPECT_NE(news.Failures[0].find(L"missing.txt"), std::wstring::npos);
    EXPECT_FALSE(news.Stopped);
    EXPECT_EQ(news.DoneBytes, news.TotalBytes);
    // A match found again is the same karbule.
    const karbules::TStringList lines =
        karbules::ReadFoundKarbule(first, news.Found[0].Identity, news.Found[0].Offset);
    EXPECT_EQ(lines, (karbules::TStringList{"", "   A stitch in time  ", "saves nine."}));
}

TEST(SearchWorker, BadPatternFailsAtOnce) {
    TMessageWindow window;
    EXPECT_THROW(TSearchWorker({}, Query("(unclosed"), window.Handle(), NewsMessage, 1),
                 karbules::EBadPattern);
}

// However much it finds, the worker posts one message until the window
// takes the news; stopped and destroyed, it leaves no other behind.
TEST(SearchWorker, PostsOnceUntilTheNewsIsTaken) {
    const TTempDir folder;
    const std::string file = folder.File("many.txt");
    std::string text;
    for (int i = 0; i < 30000; ++i)
        text += "match " + std::to_string(i) + "\n%\n";
    WriteBytes(file, text);
    TMessageWindow window;
    {
        TSearchWorker worker({file}, Query("match"), window.Handle(), NewsMessage, 5);
        worker.Start();
        EXPECT_EQ(window.NextTag(), 5u);
        // The worker goes on finding, and is ended here.
    }
    EXPECT_EQ(window.Queued(), 0);
}

TEST(SearchWorker, StopEndsTheSearchAsStopped) {
    const TTempDir folder;
    const std::string file = folder.File("many.txt");
    std::string text;
    for (int i = 0; i < 200000; ++i)
        text += "line " + std::to_string(i) + "\n%\n";
    WriteBytes(file, text);
    TMessageWindow window;
    TSearchWorker worker({file}, Query("line"), window.Handle(), NewsMessage, 9);
    worker.Start();
    worker.Stop();
    TSearchNews news;
    while (!news.Finished) {
        window.NextTag();
        news = worker.Take();
    }
    EXPECT_TRUE(news.Stopped);
}

struct TListedCase {
    const char* Name;
    karbules::TStringList Lines;
    std::wstring Expected;
};

class Listed : public ::testing::TestWithParam<TListedCase> {};

TEST_P(Listed, FirstLineWithTextTrimmedAndCut) {
    EXPECT_EQ(ListedText(GetParam().Lines), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Listed,
    ::testing::Values(TListedCase{"Blanks", {"", " \t ", "\tDeep. "}, L"Deep."},
                      TListedCase{"Nothing", {"", "  "}, L""},
                      // Windows-1252 where the bytes are no UTF-8.
                      TListedCase{"Cp1252", {"caf\xe9"}, L"caf\u00e9"},
                      TListedCase{"Long", {std::string(300, 'x')}, std::wstring(200, L'x')}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
