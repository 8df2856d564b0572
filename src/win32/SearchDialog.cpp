/*
 * Searches the selected collections on a worker and lists the matches while they come in. Search
 * checks the pattern and collects the files, Begin sets up the tables and starts a TSearchWorker,
 * and the worker's messages lead to TakeNews, which appends rows and moves the progress bar. The
 * list view holds no text: it asks for each visible cell and is answered from FRows. Each search
 * has its own generation number, by which late messages of an earlier one are told apart. Closing
 * only hides the dialog, so the pattern and the matches are still there at the next Open.
 */
#include "win32/SearchDialog.h"

#include "pick/Collections.h"
#include "win32/ListView.h"
#include "win32/ModalDialog.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

#include <algorithm>

using namespace karbules;

namespace {

const char* const Context = "TSearchDialog";
// The worker is given this message and the search's generation; Handle compares the generation in
// wParam with the current one.
constexpr UINT WM_SEARCH_NEWS = WM_APP + 1;
// The progress bar runs from 0 to this, whatever the number of bytes, so large totals need not fit
// its range.
constexpr int ProgressSteps = 1000;
// More reasons than this are counted, not listed.
constexpr std::size_t ListedFailures = 3;
constexpr int ClientWidth = 560;
constexpr int ClientHeight = 380;

enum : int {
    IdPattern = 101,
    IdIgnoreCase,
    IdStop,
    IdMatches,
    IdProgress,
    IdCount,
    IdMessage,
    IdShow,
    // Search is IDOK, so that Enter searches; Close is IDCANCEL, so Esc closes.
};

// The buffer has one character more than the length for the closing null, which the resize cuts
// off again. An empty control gives an empty string.
std::wstring WindowText(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(std::size_t(length) + 1, L'\0');
    GetWindowTextW(control, text.data(), length + 1);
    text.resize(std::size_t(length));
    return text;
}

} // namespace

TSearchDialog::TSearchDialog(HWND owner, TFilesToSearch filesToSearch, TShowFound showFound)
    : FOwner(owner), FFilesToSearch(std::move(filesToSearch)), FShowFound(std::move(showFound)) {
    // The dialog procedure already runs inside this call and sets FDialog itself; the assignment
    // stores the same handle, or null on failure.
    FDialog =
        CreateModelessDialog(owner, Tr(Context, "Search collections"), Procedure, LPARAM(this));
    if (!FDialog) throw std::runtime_error("Cannot create the search dialog");
}

TSearchDialog::~TSearchDialog() {
    // The worker goes first, because it was given the dialog's handle for its messages.
    FWorker.reset();
    if (FDialog) DestroyWindow(FDialog);
}

INT_PTR CALLBACK TSearchDialog::Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<TSearchDialog*>(l);
        SetWindowLongPtrW(dialog, DWLP_USER, l);
        // Creation has not returned yet, so the constructor has not set FDialog; CreateControls
        // needs it now.
        self->FDialog = dialog;
        self->CreateControls();
        return FALSE;
    }
    auto* self = reinterpret_cast<TSearchDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages before WM_INITDIALOG find no object yet and get the default handling.
    if (!self) return FALSE;
    return self->Handle(message, w, l);
}

void TSearchDialog::CreateControls() {
    SetClientSize(FDialog, ClientWidth, ClientHeight);
    // Labels first, each before the control it names, so that Alt and its
    // letter and screen readers find the control.
    AddControl(FDialog, L"STATIC", Tr(Context, "&Pattern:"), 0, 10, 14, 70, 13);
    edPattern = AddControl(FDialog, L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP, 85, 10, 345, 21,
                           IdPattern, WS_EX_CLIENTEDGE);
    btnSearch = AddControl(FDialog, L"BUTTON", Tr(Context, "&Search"),
                           BS_DEFPUSHBUTTON | WS_TABSTOP, 445, 8, 105, 25, IDOK);
    cbIgnoreCase = AddControl(FDialog, L"BUTTON", Tr(Context, "&Ignore case"),
                              BS_AUTOCHECKBOX | WS_TABSTOP, 85, 40, 345, 17, IdIgnoreCase);
    btnStop = AddControl(FDialog, L"BUTTON", Tr(Context, "S&top"), BS_PUSHBUTTON | WS_TABSTOP, 445,
                         38, 105, 25, IdStop);
    // Named for screen readers by the static text just before it.
    AddControl(FDialog, L"STATIC", Tr(Context, "Matches"), 0, 10, 70, 200, 13);
    // With LVS_OWNERDATA the list knows only a row count and asks for texts by LVN_GETDISPINFO, so
    // many matches cost no copies. The count must be kept in step with FRows by LVM_SETITEMCOUNT.
    // LVS_SHOWSELALWAYS keeps the chosen row marked while the focus is elsewhere.
    lvMatches =
        AddControl(FDialog, WC_LISTVIEWW, L"",
                   LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA | WS_TABSTOP, 10,
                   86, 540, 186, IdMatches, WS_EX_CLIENTEDGE);
    SendMessageW(lvMatches, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    listview::AddColumn(lvMatches, Tr("TSearchResults", "Karbule"), 300);
    listview::AddColumn(lvMatches, Tr("TSearchResults", "File"), 236);
    pbProgress = AddControl(FDialog, PROGRESS_CLASSW, Tr(Context, "Progress of the search"), 0, 10,
                            280, 380, 17, IdProgress);
    SendMessageW(pbProgress, PBM_SETRANGE32, 0, ProgressSteps);
    lblCount = AddControl(FDialog, L"STATIC", L"", SS_LEFTNOWORDWRAP, 400, 282, 150, 13, IdCount);
    // SS_NOPREFIX shows an ampersand in a file name or an error text as it is, not as an
    // underline.
    lblMessage = AddControl(FDialog, L"STATIC", L"", SS_NOPREFIX, 10, 303, 540, 13 * 3, IdMessage);
    btnShow = AddControl(FDialog, L"BUTTON", Tr(Context, "Sh&ow"), BS_PUSHBUTTON | WS_TABSTOP, 385,
                         347, 80, 25, IdShow);
    AddControl(FDialog, L"BUTTON", Tr(Context, "Close"), BS_PUSHBUTTON | WS_TABSTOP, 470, 347, 80,
               25, IDCANCEL);
    ShowCount();
    UpdateButtons();
}

void TSearchDialog::Open() {
    // Placed at the first opening only; later ones leave the dialog where the user moved it.
    if (!FPlaced) StandAside();
    FPlaced = true;
    ShowWindow(FDialog, SW_SHOW);
    SetForegroundWindow(FDialog);
    SetFocus(edPattern);
    // Selects the old pattern, so that typing replaces it.
    SendMessageW(edPattern, EM_SETSEL, 0, -1);
}

// Beside the main window where the screen has room, so that it hides
// nothing of what it shows; else where it was made, centred.
void TSearchDialog::StandAside() {
    RECT owner, dialog;
    GetWindowRect(FOwner, &owner);
    GetWindowRect(FDialog, &dialog);
    const int width = dialog.right - dialog.left;
    const int height = dialog.bottom - dialog.top;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(FOwner, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    int left = 0;
    // Right of the main window first, then left of it. With a work area 0 to 1920 wide and a
    // dialog of 570, an owner from 100 to 900 gives left = 900, as 1470 fits; an owner from 700 to
    // 1500 would end at 2070, so the dialog goes to 700 - 570 = 130.
    if (owner.right + width <= work.right)
        left = owner.right;
    else if (owner.left - width >= work.left)
        left = owner.left - width;
    else
        return;
    // Level with the owner's top, but raised where the bottom would leave the work area: with a
    // height of 410 and a work area from 0 to 1040, a top of 800 becomes 630. The outer max keeps
    // the caption reachable when the dialog is taller than the work area.
    const int top = std::max<int>(work.top, std::min<int>(owner.top, work.bottom - height));
    SetWindowPos(FDialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR TSearchDialog::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_SEARCH_NEWS:
        // A message can still be queued when its search has been replaced or has finished. The
        // generation sorts out the first case, the null worker the second.
        if (w == FGeneration && FWorker) TakeNews();
        return TRUE;
    case WM_NOTIFY:
        return Notify(*reinterpret_cast<const NMHDR*>(l));
    case WM_COMMAND:
        Command(LOWORD(w), HIWORD(w));
        return TRUE;
    case WM_CLOSE:
        Close();
        return TRUE;
    }
    return FALSE;
}

INT_PTR TSearchDialog::Notify(const NMHDR& header) {
    if (header.hwndFrom != lvMatches) return FALSE;
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        auto& info = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header));
        // The request may be for something other than text, or for a row that FRows does not hold;
        // then the item is left untouched.
        if (!(info.item.mask & LVIF_TEXT) || info.item.iItem < 0 ||
            std::size_t(info.item.iItem) >= FRows.size())
            return TRUE;
        const TFoundKarbule& found = FRows[std::size_t(info.item.iItem)];
        // The first column is the karbule's text, the second its file's shown name, or nothing
        // when the index has no name. The reference keeps the string of this expression alive
        // until it is copied below.
        const std::wstring& text = info.item.iSubItem == 0 ? found.Text
                                   : found.FileIndex < FShownNames.size()
                                       ? FShownNames[found.FileIndex]
                                       : std::wstring();
        // The list owns the buffer; a longer text is cut to fit and still ends with a null.
        lstrcpynW(info.item.pszText, text.c_str(), info.item.cchTextMax);
        return TRUE;
    }
    case LVN_ITEMCHANGED:
        // Moving the focus to a row, or off it, decides whether Show is available.
        UpdateButtons();
        return TRUE;
    case NM_DBLCLK:
        ShowChosen();
        return TRUE;
    }
    return FALSE;
}

void TSearchDialog::Command(int id, int code) {
    switch (id) {
    case IDOK:
        // Enter on a match shows it; anywhere else it searches.
        if (GetFocus() == lvMatches) return ShowChosen();
        return Search();
    case IdStop:
        // The state stays Searching here; it turns to Stopped in TakeNews, when the worker's last
        // news says so.
        if (FWorker) FWorker->Stop();
        return;
    case IdShow:
        return ShowChosen();
    case IDCANCEL:
        return Close();
    case IdPattern:
        if (code == EN_CHANGE) UpdateButtons();
        return;
    }
}

void TSearchDialog::Search() {
    const std::wstring pattern = WindowText(edPattern);
    // An empty pattern would list every karbule there is.
    if (pattern.empty()) return;
    FWorker.reset(); // a search still running ends here
    FState = TState::Idle;
    // Counted up after the old worker is gone and before the new one gets the number, so messages
    // still queued from the old search no longer match.
    ++FGeneration;
    FFailures.clear();
    FMessage.clear();
    TSearchQuery query;
    query.Pattern = Narrow(pattern);
    query.IgnoreCase = IsDlgButtonChecked(FDialog, IdIgnoreCase) == BST_CHECKED;
    // The window shows text, so the pattern matches characters, not bytes.
    query.Encoding = TPatternEncoding::Utf8;
    try {
        // Asked for at each search, so a changed selection of files counts without reopening the
        // dialog.
        std::vector<std::string> files = FFilesToSearch();
        if (files.empty())
            return CannotSearch(Tr(Context, "No karbule files are selected; add collections or "
                                            "select index files first."));
        Begin(std::move(files), query);
    } catch (const std::exception& error) {
        // A bad pattern or a settings file that cannot be read: said here,
        // where the pattern can be mended.
        CannotSearch(Widen(error.what()));
    }
}

// Empties the tables and the list together, so that no row of an earlier search stands beside the
// reason. Search has set the state to Idle before, which leaves the count line blank.
void TSearchDialog::CannotSearch(const std::wstring& reason) {
    FFiles.clear();
    FShownNames.clear();
    FRows.clear();
    SendMessageW(lvMatches, LVM_SETITEMCOUNT, 0, 0);
    FMessage = reason;
    ShowMessageText();
    ShowCount();
    UpdateButtons();
}

void TSearchDialog::Begin(std::vector<std::string> files, const TSearchQuery& query) {
    // Made before any member changes, so an exception from here leaves no half-prepared search;
    // Search then reports it through CannotSearch. The files are passed unmoved because they are
    // still needed below.
    auto worker =
        std::make_unique<TSearchWorker>(files, query, FDialog, WM_SEARCH_NEWS, FGeneration);
    const std::string linkFolder = CollectionsFolder();
    FShownNames.clear();
    // FShownNames runs parallel to FFiles: a match's FileIndex picks the name to show from one and
    // the path to open from the other. Both must keep the order given to the worker.
    for (const std::string& file : files)
        FShownNames.push_back(Widen(CollectionSource(file, linkFolder)));
    FFiles = std::move(files);
    FRows.clear();
    SendMessageW(lvMatches, LVM_SETITEMCOUNT, 0, 0);
    SendMessageW(pbProgress, PBM_SETPOS, 0, 0);
    ShowMessageText();
    FWorker = std::move(worker);
    FState = TState::Searching;
    ShowCount();
    UpdateButtons();
    // Started last, when the tables, the state and FWorker are ready for its news.
    FWorker->Start();
}

void TSearchDialog::TakeNews() {
    TSearchNews news = FWorker->Take();
    if (!news.Found.empty()) {
        for (TFoundKarbule& found : news.Found)
            FRows.push_back(std::move(found));
        // The flags keep the list from redrawing as a whole and from scrolling while rows are
        // added at its end.
        SendMessageW(lvMatches, LVM_SETITEMCOUNT, WPARAM(FRows.size()),
                     LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        // The first match is focused and selected, so that Show has a row to work on. Later news
        // finds a focused row and leaves the user's choice alone.
        if (listview::FocusedRow(lvMatches) < 0) {
            listview::SetFocused(lvMatches, 0);
            listview::SetSelected(lvMatches, 0, true);
        }
    }
    for (std::wstring& failure : news.Failures)
        FFailures.push_back(std::move(failure));
    if (!news.Failures.empty() || !FFailures.empty()) ShowMessageText();
    // The check avoids a division by zero. Multiplying first keeps the fraction: 3000 of 8000
    // bytes gives 3000000 / 8000 = 375 of the 1000 steps.
    if (news.TotalBytes > 0)
        SendMessageW(pbProgress, PBM_SETPOS,
                     WPARAM(news.DoneBytes * ProgressSteps / news.TotalBytes), 0);
    if (news.Finished) {
        // A stopped search leaves the bar where it got to; a complete one fills it, whatever the
        // byte counts gave.
        FState = news.Stopped ? TState::Stopped : TState::Done;
        if (!news.Stopped) SendMessageW(pbProgress, PBM_SETPOS, ProgressSteps, 0);
        // The news was taken out above, so the worker can go without losing matches. A further
        // message of this search then finds no worker and is ignored.
        FWorker.reset();
        UpdateButtons();
    }
    ShowCount();
}

std::optional<TFoundPlace> TSearchDialog::Place(int row) const {
    // No focused row comes as a negative number and gives no place, as does a row past the end.
    if (row < 0 || std::size_t(row) >= FRows.size()) return std::nullopt;
    const TFoundKarbule& found = FRows[std::size_t(row)];
    if (found.FileIndex >= FFiles.size()) return std::nullopt;
    return TFoundPlace{FFiles[found.FileIndex], found.Identity, found.Offset};
}

void TSearchDialog::ShowChosen() {
    const auto place = Place(listview::FocusedRow(lvMatches));
    if (place) FShowFound(*place);
}

void TSearchDialog::Close() {
    // Nobody watches a search in a closed dialog.
    if (FWorker) FWorker->Stop();
    // Hidden, not destroyed: the object and its results live on, and the last news of a stopped
    // search is still handled.
    ShowWindow(FDialog, SW_HIDE);
    SetForegroundWindow(FOwner);
}

// Done with no rows says that nothing matches; a stopped search with none still gives the count,
// since part of the files may be unsearched. The single match has its own text, the others go
// through the plural form.
void TSearchDialog::ShowCount() {
    const auto count = std::int64_t(FRows.size());
    const std::wstring found =
        count == 1 ? Tr(Context, "1 karbule found") : TrN(Context, "%Ln karbules found", count);
    std::wstring text;
    switch (FState) {
    case TState::Idle:
        break;
    case TState::Searching:
        text = Arg(Tr(Context, "Searching: %1"), {found});
        break;
    case TState::Stopped:
        text = Arg(Tr(Context, "Stopped: %1"), {found});
        break;
    case TState::Done:
        text = count == 0 ? Tr(Context, "No karbule matches") : found;
        break;
    }
    SetWindowTextW(lblCount, text.c_str());
}

// Rebuilds the whole label each time: the message first, then the failures, one to a line. With
// five failures three are listed and the last line counts the other 5 - 3 = 2.
void TSearchDialog::ShowMessageText() {
    std::wstring text = FMessage;
    for (std::size_t i = 0; i < FFailures.size() && i < ListedFailures; ++i)
        text += (text.empty() ? L"" : L"\n") + FFailures[i];
    if (FFailures.size() > ListedFailures)
        text += L"\n" + TrN(Context, "%Ln more files could not be searched",
                            std::int64_t(FFailures.size() - ListedFailures));
    SetWindowTextW(lblMessage, text.c_str());
}

// Has to be called after each change of the pattern, the state or the rows, as the buttons do not
// follow these by themselves. Show needs both a focused row and a row in FRows, since the two are
// cleared one after the other.
void TSearchDialog::UpdateButtons() {
    EnableWindow(btnSearch, GetWindowTextLengthW(edPattern) > 0);
    EnableWindow(btnStop, FState == TState::Searching);
    EnableWindow(btnShow, listview::FocusedRow(lvMatches) >= 0 && !FRows.empty());
}
