/*
 * Wraps the messages sent to a list view, so callers need not fill LVCOLUMNW and LVITEMW
 * themselves. Columns come first, as a row's cells after the first are set as subitems of existing
 * columns. Rows are named by index, and the data given to AddRow is what RowData returns.
 */
#include "win32/ListView.h"

namespace listview {

void AddColumn(HWND list, const std::wstring& heading, int width, bool right) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = right ? LVCFMT_RIGHT : LVCFMT_LEFT;
    column.cx = width;
    column.pszText = const_cast<wchar_t*>(heading.c_str());
    const HWND header = HWND(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int count = int(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    SendMessageW(list, LVM_INSERTCOLUMNW, WPARAM(count), LPARAM(&column));
}

void AddRow(HWND list, const std::vector<std::wstring>& cells, LPARAM data) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    item.lParam = data;
    item.pszText = const_cast<wchar_t*>(cells.empty() ? L"" : cells[0].c_str());
    // The control gives the row's actual index, which the cells below need in case a sort style
    // placed it elsewhere.
    const int row = int(SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item)));
    for (std::size_t cell = 1; cell < cells.size(); ++cell) {
        LVITEMW sub{};
        sub.iSubItem = int(cell);
        sub.pszText = const_cast<wchar_t*>(cells[cell].c_str());
        SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(row), LPARAM(&sub));
    }
}

std::vector<int> SelectedRows(HWND list) {
    std::vector<int> rows;
    // The search starts after the given row, so -1 begins at row 0 and the rows come in ascending
    // order.
    int row = -1;
    while ((row = int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0)
        rows.push_back(row);
    return rows;
}

int FocusedRow(HWND list) {
    return int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
}

LPARAM RowData(HWND list, int row) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    // item starts zeroed, so a row that does not exist gives 0.
    SendMessageW(list, LVM_GETITEMW, 0, LPARAM(&item));
    return item.lParam;
}

namespace {

// Only the bits in mask change, so selecting a row leaves its focus alone and the other way round.
void SetState(HWND list, int row, UINT state, UINT mask) {
    LVITEMW item{};
    item.stateMask = mask;
    item.state = state;
    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), LPARAM(&item));
}

} // namespace

void SetSelected(HWND list, int row, bool selected) {
    SetState(list, row, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void SetFocused(HWND list, int row) {
    SetState(list, row, LVIS_FOCUSED, LVIS_FOCUSED);
}

} // namespace listview
