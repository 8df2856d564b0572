#pragma once

#include "win32/ShownText.h"

#include <windows.h>

#include <string>
#include <vector>

// The lines of a multi-line EDIT as it displays them: its own wrapped
// lines, through EM_LINEINDEX and EM_LINELENGTH, a last empty line not
// counted. Offsets are the edit's: a hard break counts as its CR LF.
std::vector<TDisplayedLine> DisplayedLines(HWND edit);

std::wstring EditText(HWND edit);

// The line and column of the selection start (EM_LINEFROMCHAR, EM_LINEINDEX).
struct TCaretLineCol {
    int Line = 0;
    int Col = 0;
};
TCaretLineCol GetCaretLineCol(HWND edit);
