/*
 * Runs one search on a thread and hands its results to a window in batches. Run gathers matches in
 * a local batch and passes them to Tell, which merges them into FNews under FLock and posts a
 * message if none is pending. The window fetches the news with Take, which also lets the next Tell
 * post again. A final Tell marks the search as finished, whether it ran to its end, was stopped or
 * threw.
 */
#include "win32/SearchWorker.h"

#include "win32/ShownText.h"
#include "win32/Wide.h"

#include <chrono>

using namespace karbules;

namespace {

// A batch goes to the window after this many matches or this long.
constexpr std::size_t BatchMatches = 8192;
// Looked at only when a match comes; a batch that is waiting otherwise leaves with the next
// progress, failure or end.
constexpr auto BatchTime = std::chrono::milliseconds(50);
constexpr auto ProgressTime = std::chrono::milliseconds(100);
constexpr std::size_t ListedTextChars = 200;

std::wstring Trimmed(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L" \t\f\v\r\n");
    if (first == std::wstring::npos) return {};
    const std::size_t last = text.find_last_not_of(L" \t\f\v\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

std::wstring ListedText(const TStringList& lines) {
    for (const std::string& line : lines) {
        TLineEncoding encoding;
        const std::wstring text = Trimmed(DecodeLine(line, encoding));
        // Cut after trimming, so that leading blanks don't use up the room.
        if (!text.empty()) return text.substr(0, ListedTextChars);
    }
    return {};
}

TSearchWorker::TSearchWorker(std::vector<std::string> karbuleFiles, const TSearchQuery& query,
                             HWND window, UINT message, WPARAM tag)
    : FFiles(std::move(karbuleFiles)), FMatcher(query), FWindow(window), FMessage(message),
      FTag(tag) {}

TSearchWorker::~TSearchWorker() {
    FStop.request_stop();
    // A std::thread destroyed while joinable ends the program, and Run uses the members until it
    // returns. Without Start there is nothing to join.
    if (FThread.joinable()) FThread.join();
}

void TSearchWorker::Start() {
    FThread = std::thread([this] { Run(); });
}

void TSearchWorker::Stop() {
    FStop.request_stop();
}

TSearchNews TSearchWorker::Take() {
    const std::lock_guard lock(FLock);
    TSearchNews news = std::move(FNews);
    // The progress and the end stay as they were told; only the lists are new.
    FNews = {};
    FNews.DoneBytes = news.DoneBytes;
    FNews.TotalBytes = news.TotalBytes;
    FNews.Finished = news.Finished;
    FNews.Stopped = news.Stopped;
    // Cleared under the same lock that empties the lists, so whatever Tell adds afterwards gets a
    // message of its own.
    FPosted = false;
    return news;
}

// A null pointer means there is no news of that kind. The batch comes back empty, ready to be
// filled again.
void TSearchWorker::Tell(std::vector<TFoundKarbule>& found, const TSearchProgress* progress,
                         const std::wstring* failure, const bool* stopped) {
    bool post = false;
    {
        const std::lock_guard lock(FLock);
        for (TFoundKarbule& one : found)
            FNews.Found.push_back(std::move(one));
        if (progress) {
            FNews.DoneBytes = progress->DoneBytes;
            FNews.TotalBytes = progress->TotalBytes;
        }
        if (failure) FNews.Failures.push_back(*failure);
        if (stopped) {
            FNews.Finished = true;
            FNews.Stopped = *stopped;
        }
        // Of three calls before a Take, the first posts and the other two only add to FNews.
        post = !FPosted;
        FPosted = true;
    }
    found.clear();
    // Posted once the lock is released, so the window does not wake up just to wait for it.
    if (post) PostMessageW(FWindow, FMessage, FTag, 0);
}

void TSearchWorker::Run() {
    // The search yields the processor to the window on a busy machine.
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
    using TClock = std::chrono::steady_clock;
    std::vector<TFoundKarbule> batch;
    auto sinceBatch = TClock::now();
    auto sinceProgress = TClock::now();
    TSearchProgress last;
    const auto sendBatch = [&](const TSearchProgress* progress) {
        if (!batch.empty() || progress) Tell(batch, progress, nullptr, nullptr);
        sinceBatch = TClock::now();
    };
    TSearchEvents events;
    events.OnMatch = [&](const TSearchMatch& match) {
        batch.push_back({match.FileIndex, match.Identity, match.Offset, match.FirstLine,
                         ListedText(match.Lines)});
        if (batch.size() >= BatchMatches || TClock::now() - sinceBatch >= BatchTime)
            sendBatch(nullptr);
        return true;
    };
    events.OnProgress = [&](const TSearchProgress& progress) {
        // Kept before the time check, so the final Tell has the latest figures even when this
        // report is held back.
        last = progress;
        if (TClock::now() - sinceProgress < ProgressTime) return;
        sinceProgress = TClock::now();
        sendBatch(&last);
    };
    events.OnFileError = [&](const std::string&, const std::string& reason) {
        // The reason names the file.
        const std::wstring text = Widen(reason);
        Tell(batch, nullptr, &text, nullptr);
    };
    // Stays true if SearchKarbules throws: the news then says stopped as well as finished, beside
    // the failure.
    bool stopped = true;
    try {
        stopped = SearchKarbules(FFiles, FMatcher, events, FStop.get_token()).Stopped;
    } catch (const std::exception& error) {
        // Out of memory or the like: said as a failure of the search.
        const std::wstring text = Widen(error.what());
        Tell(batch, nullptr, &text, nullptr);
    }
    Tell(batch, &last, nullptr, &stopped);
}
