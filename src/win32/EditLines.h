#pragma once

#include "win32/FindText.h"
#include "win32/ShownText.h"
#include "win32/WinApi.h"

#include <string>
#include <vector>

// The lines of a multi-line EDIT as it displays them: its own wrapped
// lines, through EM_LINEINDEX and EM_LINELENGTH, a last empty line not
// counted. Offsets are the edit's: a hard break counts as its CR LF.
std::vector<TDisplayedLine> DisplayedLines(HWND edit);

std::wstring EditText(HWND edit);

// Every displayed line with its offset, a last empty one included: what
// the search goes through.
std::vector<TFindLine> FindLines(HWND edit);

int SelectionStart(HWND edit);

// The line and column of the selection start (EM_LINEFROMCHAR, EM_LINEINDEX).
struct TCaretLineCol {
    int Line = 0;
    int Col = 0;
};
TCaretLineCol GetCaretLineCol(HWND edit);
