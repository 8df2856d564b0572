/*
 * Reads the text of an EDIT control and cuts it into the lines on display, asking the control for
 * each line's start and length and taking the characters from one copy of the text.
 */
#include "win32/EditLines.h"

std::wstring EditText(HWND edit) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(std::size_t(length) + 1, L'\0');
    // The extra character is for the NUL. The length asked for beforehand may be too large, so the
    // text is cut to what was copied.
    const int got = GetWindowTextW(edit, text.data(), length + 1);
    text.resize(std::size_t(got));
    return text;
}

std::vector<TDisplayedLine> DisplayedLines(HWND edit) {
    const std::wstring text = EditText(edit);
    const int count = int(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    std::vector<TDisplayedLine> lines;
    std::size_t hardLine = 0;
    std::size_t counted = 0; // the text up to here has had its breaks counted
    for (int i = 0; i < count; ++i) {
        const auto start = std::size_t(SendMessageW(edit, EM_LINEINDEX, WPARAM(i), 0));
        const auto length = std::size_t(SendMessageW(edit, EM_LINELENGTH, WPARAM(start), 0));
        // EM_LINEINDEX answers -1 for a line that does not exist, which as a size_t is larger than
        // any text.
        if (start > text.size()) break;
        // Counts the breaks before this line, each once. In "ab\r\ncd" the second line starts at 4
        // and the break stands at 2, so hardLine becomes 1 and counted 4. Lines that are merely
        // wrapped share their hardLine.
        for (std::size_t at = text.find(L"\r\n", counted); at != std::wstring::npos && at < start;
             at = text.find(L"\r\n", at + 2)) {
            ++hardLine;
            counted = at + 2;
        }
        lines.push_back({text.substr(start, length), hardLine});
    }
    if (!lines.empty() && lines.back().Text.empty()) lines.pop_back();
    return lines;
}

std::vector<TFindLine> FindLines(HWND edit) {
    const std::wstring text = EditText(edit);
    const int count = int(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    std::vector<TFindLine> lines;
    for (int i = 0; i < count; ++i) {
        const int start = int(SendMessageW(edit, EM_LINEINDEX, WPARAM(i), 0));
        const int length = int(SendMessageW(edit, EM_LINELENGTH, WPARAM(start), 0));
        if (start < 0 || std::size_t(start) > text.size()) break;
        lines.push_back({text.substr(std::size_t(start), std::size_t(length)), start});
    }
    return lines;
}

int SelectionStart(HWND edit) {
    DWORD start = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&start), 0);
    return int(start);
}

TCaretLineCol GetCaretLineCol(HWND edit) {
    DWORD start = 0;
    SendMessageW(edit, EM_GETSEL, WPARAM(&start), 0);
    TCaretLineCol place;
    place.Line = int(SendMessageW(edit, EM_LINEFROMCHAR, WPARAM(start), 0));
    // The column counts from the displayed line's start: offset 7 in a line starting at 4 is
    // column 3.
    place.Col = int(start) - int(SendMessageW(edit, EM_LINEINDEX, WPARAM(place.Line), 0));
    return place;
}
