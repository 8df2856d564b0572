#pragma once

#include "win32/SearchWorker.h"
#include "win32/WinApi.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A karbule that a row of the search names: enough to read it again.
struct TFoundPlace {
    std::string KarbuleFile;
    karbules::TFileIdentity Identity;
    std::uint64_t Offset = 0;
};

// "Search collections": an extended regular expression (as karbules-cli -m
// takes it) looked for in every selected karbule file, on a worker thread
// so that both windows answer meanwhile. The matches are listed with their
// first line and their file as they are found (a virtual ListView: many
// rows stay cheap), with the progress and a count; Stop ends a long search.
// Show (or Enter or a double click on a match) hands the match to the main
// window. Modeless and kept by the main window: closing it stops the search
// and keeps what was found.
class TSearchDialog {
public:
    using TFilesToSearch = std::function<std::vector<std::string>()>;
    using TShowFound = std::function<void(const TFoundPlace&)>;

    // filesToSearch gives the karbule files at the start of each search.
    TSearchDialog(HWND owner, TFilesToSearch filesToSearch, TShowFound showFound);
    ~TSearchDialog();
    TSearchDialog(const TSearchDialog&) = delete;
    TSearchDialog& operator=(const TSearchDialog&) = delete;

    HWND Handle() const { return FDialog; }
    // Shows it and gives it the focus; the first time beside the owner.
    void Open();
    // The row's place, if there is such a row.
    std::optional<TFoundPlace> Place(int row) const;

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l);
    INT_PTR Handle(UINT message, WPARAM w, LPARAM l);
    void CreateControls();
    INT_PTR Notify(const NMHDR& header);
    void Command(int id, int code);
    void Search();
    void CannotSearch(const std::wstring& reason);
    void Begin(std::vector<std::string> files, const karbules::TSearchQuery& query);
    void TakeNews();
    void ShowChosen();
    void Close();
    void ShowCount();
    void ShowMessageText();
    void UpdateButtons();
    void StandAside();

    HWND FOwner;
    HWND FDialog = nullptr;
    TFilesToSearch FFilesToSearch;
    TShowFound FShowFound;
    bool FPlaced = false;

    std::unique_ptr<TSearchWorker> FWorker;
    WPARAM FGeneration = 0; // of the search whose messages count
    enum class TState { Idle, Searching, Done, Stopped };
    TState FState = TState::Idle;
    std::vector<std::string> FFiles;
    std::vector<std::wstring> FShownNames;
    // Grown a piece at a time: rows are never moved.
    std::deque<TFoundKarbule> FRows;
    std::vector<std::wstring> FFailures;
    std::wstring FMessage; // a search that could not start

    HWND edPattern = nullptr, cbIgnoreCase = nullptr, btnSearch = nullptr, btnStop = nullptr;
    HWND lvMatches = nullptr, pbProgress = nullptr, lblCount = nullptr, lblMessage = nullptr;
    HWND btnShow = nullptr;
};
