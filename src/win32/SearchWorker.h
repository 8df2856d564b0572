#pragma once

#include "search/KarbuleSearch.h"
#include "win32/WinApi.h"

#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// A karbule found, as the search dialog lists it.
struct TFoundKarbule {
    std::size_t FileIndex = 0; // in the files searched
    karbules::TFileIdentity Identity;
    std::uint64_t Offset = 0;
    std::uint64_t FirstLine = 0;
    std::wstring Text; // its first line with any text, for the list
};

// What a search has told since the window last looked.
struct TSearchNews {
    std::vector<TFoundKarbule> Found;
    std::vector<std::wstring> Failures; // a reason for each file that could not be searched
    std::uint64_t DoneBytes = 0, TotalBytes = 0;
    bool Finished = false;
    bool Stopped = false; // when Finished: by Stop
};

// One search across karbule files on a thread of its own, so that the
// window answers while it reads. The thread only reads the files and keeps
// what it finds, a batch at a time; then it posts `message` (wParam `tag`)
// to the window, once until the window has taken the news, so that a search
// that finds hundreds of thousands leaves the window's queue as free as one
// that finds a few. It never touches a window otherwise. Destroying the
// worker stops the search and waits for its thread.
class TSearchWorker {
public:
    // Throws EBadPattern at once for a pattern that is none.
    TSearchWorker(std::vector<std::string> karbuleFiles, const karbules::TSearchQuery& query,
                  HWND window, UINT message, WPARAM tag);
    ~TSearchWorker();
    TSearchWorker(const TSearchWorker&) = delete;
    TSearchWorker& operator=(const TSearchWorker&) = delete;

    void Start();
    // Asks the search to end; the news that it finished follows soon.
    void Stop();
    // What came since the last call; the next batch is posted again.
    TSearchNews Take();

private:
    void Run();
    void Tell(std::vector<TFoundKarbule>& found, const karbules::TSearchProgress* progress,
              const std::wstring* failure, const bool* stopped);

    std::vector<std::string> FFiles;
    karbules::TKarbuleMatcher FMatcher;
    HWND FWindow;
    UINT FMessage;
    WPARAM FTag;
    std::stop_source FStop;
    std::mutex FLock;
    TSearchNews FNews;    // under FLock
    bool FPosted = false; // under FLock: a message is on its way
    std::thread FThread;
};

// The text a found karbule is listed by: its first line with any text,
// trimmed, at most 200 characters.
std::wstring ListedText(const karbules::TStringList& lines);
