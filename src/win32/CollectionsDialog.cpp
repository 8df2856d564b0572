/*
 * Runs a modal window over the session's selected karbule files: the procedure builds the
 * controls, fills the list from ViewCollections and sends buttons, keys and double clicks to
 * handlers for the chosen or focused rows. The handlers share one TCollectionsState. Those that
 * alter the session pass their work to Change, which runs it under an error guard and then has
 * Refresh read the list again. A row's number in the list is its index in View.Rows, so Refresh
 * empties and refills the two together.
 */
#include "win32/CollectionsDialog.h"

#include "session/CollectionsView.h"
#include "text/Translate.h"
#include "win32/CollectionsText.h"
#include "win32/ErrorBox.h"
#include "win32/FileDialogs.h"
#include "win32/FolderDialog.h"
#include "win32/ListView.h"
#include "win32/ModalDialog.h"
#include "win32/TopmostPause.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

#include <algorithm>
#include <filesystem>

using namespace karbules;

namespace {

const char* const Context = "TfCollections";
constexpr int ClientWidth = 640;
constexpr int ClientHeight = 380;

// The numbers start at 101 to stay clear of IDOK (1) and IDCANCEL (2), which arrive through the
// same WM_COMMAND.
enum : int {
    IdSummary = 101,
    IdFiles,
    IdResult,
    IdAddFiles,
    IdAddFolder,
    IdRemove,
    IdOpenFolder,
    IdResetChosen,
    IdResetAll,
    // Close is IDCANCEL, so that Esc closes; Enter (IDOK) on the list opens
    // the file's folder.
};

// Lives in the stack frame of ShowCollections, while the dialog holds a bare pointer to it in
// DWLP_USER. Dialog and List are null until WM_INITDIALOG fills them in.
struct TCollectionsState {
    TSession& Session;
    HWND Owner;
    // Handed to TTopmostPause with Owner whenever a file or folder dialog opens.
    bool OwnerOnTop;
    HWND Dialog = nullptr;
    HWND List = nullptr;
    TCollectionsView View; // what the list shows, row for row
};

std::vector<std::string> Narrowed(const std::vector<std::wstring>& paths) {
    std::vector<std::string> narrow;
    for (const std::wstring& path : paths)
        narrow.push_back(Narrow(path));
    return narrow;
}

void ShowResult(TCollectionsState& state, const std::wstring& text) {
    SetDlgItemTextW(state.Dialog, IdResult, text.c_str());
}

// Removing and resetting act on the selection, opening a folder on the focused row. The two are
// asked for separately because a row can have the focus without being selected.
void UpdateButtons(TCollectionsState& state) {
    const bool chosen = !listview::SelectedRows(state.List).empty();
    EnableWindow(GetDlgItem(state.Dialog, IdRemove), chosen);
    EnableWindow(GetDlgItem(state.Dialog, IdResetChosen), chosen);
    EnableWindow(GetDlgItem(state.Dialog, IdOpenFolder), listview::FocusedRow(state.List) >= 0);
    EnableWindow(GetDlgItem(state.Dialog, IdResetAll), !state.View.Rows.empty());
}

// The chosen rows' files (index or karbule file), in the list's order.
std::vector<std::string> ChosenFiles(const TCollectionsState& state,
                                     std::string TCollectionRow::*file) {
    // The member pointer picks the path: Remove asks for IndexFile, ResetChosen and Refresh for
    // KarbuleFile. The strings are copies, so they stay good when Refresh replaces View. A row
    // number beyond View.Rows is passed over instead of indexing outside the vector.
    std::vector<std::string> files;
    for (int row : listview::SelectedRows(state.List))
        if (std::size_t(row) < state.View.Rows.size())
            files.push_back(state.View.Rows[std::size_t(row)].*file);
    return files;
}

// Reads the selection again and shows it, the chosen files still chosen
// where they still are.
void Refresh(TCollectionsState& state) {
    // Selection and focus are kept by path, not by row number, because rows shift: with A, B and C
    // listed and C chosen, taking out A moves C from row 2 to row 1. Both must be read before the
    // view is emptied below.
    const std::vector<std::string> chosen = ChosenFiles(state, &TCollectionRow::KarbuleFile);
    const int focused = listview::FocusedRow(state.List);
    const std::string current = focused >= 0 && std::size_t(focused) < state.View.Rows.size()
                                    ? state.View.Rows[std::size_t(focused)].KarbuleFile
                                    : std::string();
    // View and list are emptied before the reading, so if ViewCollections throws, no old rows stay
    // behind without a view to match.
    state.View = {};
    SendMessageW(state.List, LVM_DELETEALLITEMS, 0, 0);
    state.View = ViewCollections(state.Session, state.Session.Pondered({}));
    SetDlgItemTextW(state.Dialog, IdSummary, CollectionsSummary(state.View).c_str());
    // The first row takes the focus unless the file that had it is still listed; -1 stands for an
    // empty list, where there is nothing to focus.
    int focus = state.View.Rows.empty() ? -1 : 0;
    for (std::size_t i = 0; i < state.View.Rows.size(); ++i) {
        const TCollectionRow& row = state.View.Rows[i];
        listview::AddRow(state.List, CollectionCells(row), LPARAM(i));
        if (std::find(chosen.begin(), chosen.end(), row.KarbuleFile) != chosen.end())
            listview::SetSelected(state.List, int(i), true);
        // Should one karbule file stand in two rows, the later row gets the focus, though both are
        // selected again.
        if (row.KarbuleFile == current) focus = int(i);
    }
    if (focus >= 0) listview::SetFocused(state.List, focus);
    // Called here as well as from LVN_ITEMCHANGED, because an empty list adds no row that could
    // send that notification.
    UpdateButtons(state);
}

// A change inside the error guard; the list shows what the file holds
// afterwards, also after a change that failed halfway or that another copy
// of the program refused.
void Change(TCollectionsState& state, const std::function<void()>& work) {
    // The old result goes first, and the callers' work writes the new one as its last step, so
    // after a failure the line is blank rather than telling of an earlier success.
    ShowResult(state, L"");
    const HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // RunGuarded lets no exception out, so the cursor is put back after a failure too.
    RunGuarded(state.Dialog, work);
    SetCursor(old);
    // A guard of its own, because the reading can fail as well and has to run even when the work
    // did not succeed.
    RunGuarded(state.Dialog, [&] { Refresh(state); });
    // A button that has nothing left to act on gives the focus back to the list.
    if (!IsWindowEnabled(GetFocus())) SetFocus(state.List);
}

bool Confirm(const TCollectionsState& state, const std::wstring& question) {
    return ShowMessage(state.Dialog, Tr("TfMain", "Confirmation"), question,
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// As karbules-cli add: the files made usable, then appended to the
// selection; a warning for each file that is no karbule file, then one box
// with every failure.
void AddPaths(TCollectionsState& state, const std::vector<std::wstring>& paths) {
    // Declared outside the work so that the boxes below can read it. They come after Change has
    // returned, when the list already shows the new state.
    TAddOutcome outcome;
    Change(state, [&] {
        outcome = state.Session.Add(Narrowed(paths));
        ShowResult(state, TrN("TfMain", "Added %n karbule files",
                              std::int64_t(outcome.IndexFiles.size())));
    });
    for (const std::string& file : outcome.NotKarbuleFiles) {
        std::wstring text =
            Arg(Tr("TfMain", "The file\n%1\ndon't appear to be a karbule file"), {Widen(file)});
        std::replace(text.begin(), text.end(), L'\n', L'\r');
        ShowMessage(state.Dialog, Tr("TfMain", "Warning"), text, MB_OK | MB_ICONWARNING);
    }
    if (outcome.Failures.empty()) return;
    std::wstring failures;
    for (const std::string& failure : outcome.Failures)
        failures += (failures.empty() ? L"" : L"\n") + Widen(failure);
    ShowMessage(state.Dialog, Tr("TfMain", "Error"), failures, MB_OK | MB_ICONERROR);
}

void AddFiles(TCollectionsState& state) {
    std::optional<std::vector<std::wstring>> files;
    {
        // The inner block destroys the pause before AddPaths runs, so it covers the file dialog
        // alone and not the message boxes that may follow.
        const TTopmostPause topmost(state.Owner, state.OwnerOnTop);
        files = OpenFiles(state.Dialog, Tr(Context, "Add collections"),
                          Tr(Context, "Karbule files (*.*)|*.*"));
    }
    if (files) AddPaths(state, *files);
}

void AddFolder(TCollectionsState& state) {
    std::optional<std::wstring> folder;
    {
        const TTopmostPause topmost(state.Owner, state.OwnerOnTop);
        folder = ChooseFolder(state.Dialog, Tr(Context, "Add collections"));
    }
    // A folder takes the same way as files do, as a list of one path.
    if (folder) AddPaths(state, {*folder});
}

void Remove(TCollectionsState& state) {
    // Collected before the question is asked, so what is confirmed is exactly what the work below
    // gets.
    const std::vector<std::string> files = ChosenFiles(state, &TCollectionRow::IndexFile);
    if (files.empty()) return;
    const std::wstring question =
        files.size() == 1 ? Tr(Context, "Take the chosen karbule file out of the selection?")
                          : TrN(Context, "Take the %n chosen karbule files out of the selection?",
                                std::int64_t(files.size()));
    if (!Confirm(state, question)) return;
    Change(state, [&] {
        const TRemoveOutcome outcome = state.Session.Remove(files);
        // The number is the session's own count of what it removed, not the number of rows chosen.
        ShowResult(state,
                   Arg(Tr(Context, "Karbule files removed: %L1"), {LocaleNumber(outcome.Removed)}));
    });
}

void ResetChosen(TCollectionsState& state) {
    const std::vector<std::string> files = ChosenFiles(state, &TCollectionRow::KarbuleFile);
    if (files.empty()) return;
    if (!Confirm(state, Tr(Context, "Do you want to reset the chosen karbule files? (All their "
                                    "karbules will be shown again)")))
        return;
    Change(state, [&] {
        state.Session.ResetProgress(files);
        ShowResult(state, Tr(Context, "The chosen karbule files start afresh"));
    });
}

void ResetAll(TCollectionsState& state) {
    // The selection plays no part here: the session resets as a whole, whichever rows are chosen.
    if (!Confirm(state, Widen(TranslateCore(ResetQuestionText)))) return;
    Change(state, [&] {
        state.Session.Reset();
        ShowResult(state, Tr(Context, "Every karbule file starts afresh"));
    });
}

void OpenFolder(TCollectionsState& state) {
    // Goes by the focused row, so with several files chosen a single folder opens.
    const int row = listview::FocusedRow(state.List);
    if (row < 0 || std::size_t(row) >= state.View.Rows.size()) return;
    const std::string& source = state.View.Rows[std::size_t(row)].Source;
    // The bytes are taken as UTF-8 by way of u8string. Built from a plain std::string, the path
    // would be read in the system's code page and names beyond ASCII would go wrong.
    const std::u8string path(source.begin(), source.end());
    const std::wstring folder = std::filesystem::path(path).parent_path().wstring();
    // ShellExecute gives a number above 32 when it started something.
    if (INT_PTR(ShellExecuteW(state.Dialog, L"open", folder.c_str(), nullptr, nullptr,
                              SW_SHOWNORMAL)) > 32)
        return;
    ShowMessage(state.Dialog, Tr(Context, "Error"),
                Arg(Tr(Context, "Cannot open the folder %1"), {folder}), MB_OK | MB_ICONERROR);
}

// A row of buttons from left, each as wide as given or as its caption needs
// (a longer translation); a next row starts where this one ends.
class TButtonRow {
public:
    TButtonRow(HWND dialog, int left, int top) : FDialog(dialog), FLeft(left), FTop(top) {}
    void Add(const char* caption, int width, int id) {
        const std::wstring text = Tr(Context, caption);
        // The button is made before its final width is known because CaptionWidth measures with
        // the window itself. A caption 110 pixels wide needs 110 + 16 = 126, so a button given 110
        // grows to 126 and the next one starts 126 + 5 = 131 further right.
        HWND button = AddControl(FDialog, L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP, FLeft, FTop,
                                 width, 25, id);
        width = std::max(width, CaptionWidth(button, text) + 16);
        MoveWindow(button, FLeft, FTop, width, 25, FALSE);
        FLeft += width + 5;
    }

private:
    HWND FDialog;
    int FLeft, FTop;
};

void CreateControls(TCollectionsState& state) {
    HWND dialog = state.Dialog;
    SetClientSize(dialog, ClientWidth, ClientHeight);
    // The summary stands just before the list: a screen reader names the list by it.
    AddControl(dialog, L"STATIC", L"", SS_NOPREFIX | SS_LEFTNOWORDWRAP, 10, 10, 620, 13, IdSummary);
    state.List = AddControl(dialog, WC_LISTVIEWW, Tr(Context, "Selected karbule files"),
                            LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, 10, 28, 620, 254, IdFiles,
                            WS_EX_CLIENTEDGE);
    SendMessageW(state.List, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_INFOTIP);
    // The file's column takes what the others leave.
    const int widths[CollectionsColumns] = {0, 65, 55, 65, 50, 90};
    // The scroll bar's width is set aside whether or not it shows, so a long list does not push
    // the columns out of view. With a bar of 17 pixels, 620 - 4 - 17 = 599 remain; the other
    // columns take 65 + 55 + 65 + 50 + 90 = 325 and leave 274 for the file.
    int rest = 620 - 4 - GetSystemMetrics(SM_CXVSCROLL);
    for (int column = KarbulesColumn; column < CollectionsColumns; ++column)
        rest -= widths[column];
    for (int column = FileColumn; column < CollectionsColumns; ++column)
        listview::AddColumn(state.List, CollectionsHeading(TCollectionsColumn(column)),
                            column == FileColumn ? rest : widths[column],
                            column >= KarbulesColumn && column <= PlaceColumn);
    AddControl(dialog, L"STATIC", L"", SS_NOPREFIX | SS_LEFTNOWORDWRAP, 10, 288, 620, 13, IdResult);
    // Two rows, so longer translations fit without squeezing a caption.
    TButtonRow files(dialog, 10, 310);
    files.Add("Add &files...", 110, IdAddFiles);
    files.Add("Add f&older...", 110, IdAddFolder);
    files.Add("&Remove", 110, IdRemove);
    files.Add("Open f&ile's folder", 150, IdOpenFolder);
    TButtonRow walks(dialog, 10, 345);
    walks.Add("Reset &chosen", 110, IdResetChosen);
    walks.Add("Reset &all", 110, IdResetAll);
    // At its least width the button ends at 530 + 100 = 630, flush with the list's right edge at
    // 10 + 620.
    TButtonRow(dialog, 530, 345).Add("Close", 100, IDCANCEL);
}

INT_PTR Notify(TCollectionsState& state, const NMHDR& header) {
    if (header.hwndFrom != state.List) return FALSE;
    switch (header.code) {
    case LVN_ITEMCHANGED:
        // Also arrives while Refresh adds and selects rows. UpdateButtons only reads the list and
        // view and sets the buttons, so repeated calls do no harm.
        UpdateButtons(state);
        return TRUE;
    case LVN_ITEMACTIVATE:
        // The procedure calls Notify without a guard, unlike Command, so handlers that may throw
        // are wrapped here.
        RunGuarded(state.Dialog, [&] { OpenFolder(state); });
        return TRUE;
    case LVN_KEYDOWN:
        // The key follows the Remove button's state, so Delete does nothing while no row is
        // selected.
        if (reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey == VK_DELETE &&
            IsWindowEnabled(GetDlgItem(state.Dialog, IdRemove)))
            RunGuarded(state.Dialog, [&] { Remove(state); });
        return TRUE;
    }
    return FALSE;
}

void Command(TCollectionsState& state, int id) {
    switch (id) {
    case IdAddFiles:
        return AddFiles(state);
    case IdAddFolder:
        return AddFolder(state);
    case IdRemove:
        return Remove(state);
    case IdResetChosen:
        return ResetChosen(state);
    case IdResetAll:
        return ResetAll(state);
    case IDOK: // Enter: on the list, its file's folder
        // There is no OK button, so IDOK stands for the key alone and is ignored while the focus
        // is elsewhere.
        if (GetFocus() != state.List) return;
        [[fallthrough]];
    case IdOpenFolder:
        return OpenFolder(state);
    }
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    // Null until WM_INITDIALOG has stored the pointer; messages sent before that find no state,
    // hence the checks below.
    auto* state = reinterpret_cast<TCollectionsState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        state = reinterpret_cast<TCollectionsState*>(l);
        // Pointer and handle are set before the controls are made, because creating and filling
        // the list can send notifications back here.
        SetWindowLongPtrW(dialog, DWLP_USER, l);
        state->Dialog = dialog;
        CreateControls(*state);
        RunGuarded(dialog, [state] { Refresh(*state); });
        SetFocus(state->List);
        // FALSE tells the dialog manager that the focus has been set; TRUE would have it choose a
        // control itself.
        return FALSE;
    }
    case WM_NOTIFY:
        if (!state) return FALSE;
        return Notify(*state, *reinterpret_cast<const NMHDR*>(l));
    case WM_COMMAND:
        if (!state) return FALSE;
        // Esc and the title bar's close box arrive as IDCANCEL too, so this one branch ends the
        // dialog for them and for the Close button.
        if (LOWORD(w) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        RunGuarded(dialog, [state, w] { Command(*state, LOWORD(w)); });
        return TRUE;
    }
    return FALSE;
}

} // namespace

// Blocks until the dialog ends, which keeps state and the session reference good for every
// message. Nothing is returned, since each change has already gone into the session and closing
// undoes none.
void ShowCollections(HWND owner, TSession& session, bool ownerOnTop) {
    TCollectionsState state{session, owner, ownerOnTop, nullptr, nullptr, {}};
    RunModalDialog(owner, Tr(Context, "Collections"), Procedure, LPARAM(&state));
}
