#pragma once

#include "win32/WinApi.h"

#include <string>
#include <vector>

// The few calls of a report-mode ListView (a standard control, which screen
// readers read as a table) that the dialogs make.
namespace listview {

// A column at the end, its text aligned left or right.
void AddColumn(HWND list, const std::wstring& heading, int width, bool right = false);
// A row at the end with its cells' texts, carrying data (LVITEM's lParam).
void AddRow(HWND list, const std::vector<std::wstring>& cells, LPARAM data);
std::vector<int> SelectedRows(HWND list);
// The focused row, or -1.
int FocusedRow(HWND list);
LPARAM RowData(HWND list, int row);
void SetSelected(HWND list, int row, bool selected);
void SetFocused(HWND list, int row);

} // namespace listview
