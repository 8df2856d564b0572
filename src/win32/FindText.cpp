/*
 * Searches the displayed lines one by one from the line that holds the selection start, and turns
 * the column of a hit back into an offset in the whole text. Text and pattern are lowered by the
 * same ASCII fold, which keeps lengths and so offsets unchanged. As each line is searched alone,
 * an occurrence that runs over a wrap or a hard break is not found.
 */
#include "win32/FindText.h"

#include "win32/WindowText.h"

namespace {

std::wstring AsciiLower(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return text;
}

// The line that holds offset: the last one starting at or before it.
int LineOf(const std::vector<TFindLine>& lines, int offset) {
    int line = 0;
    for (int i = 0; i < int(lines.size()); ++i)
        if (lines[std::size_t(i)].Offset <= offset) line = i;
    return line;
}

} // namespace

std::optional<int> FindNextOffset(const std::vector<TFindLine>& lines, int selectionStart,
                                  const std::wstring& findText) {
    if (findText.empty() || lines.empty()) return std::nullopt;
    const std::wstring pattern = AsciiLower(findText);
    const int first = LineOf(lines, selectionStart);
    const int column = selectionStart - lines[std::size_t(first)].Offset;
    // The number of lines leaves out a last line that is empty.
    int count = int(lines.size());
    if (lines.back().Text.empty()) --count;
    for (int i = first; i < count; ++i) {
        const TFindLine& line = lines[std::size_t(i)];
        std::wstring s = line.Text;
        int base = line.Offset;
        if (i == first) {
            // A selection start on the line's CR LF has a column past its text, for which substr
            // could throw.
            s = column < int(s.size()) ? s.substr(std::size_t(column)) : std::wstring();
            base += column;
        }
        s = AsciiLower(s);
        std::size_t at = s.find(pattern);
        if (at == std::wstring::npos) continue;
        int offset = base + int(at);
        // True only for a hit at the selection start itself: with "aba" and start 0, the "a" at 0
        // is passed over and 2 is given.
        if (offset <= selectionStart) {
            // Once more, after that occurrence.
            at = s.find(pattern, at + pattern.size());
            if (at == std::wstring::npos) continue;
            offset = base + int(at);
        }
        return offset;
    }
    return std::nullopt;
}

std::wstring NotFoundText(const std::wstring& findText) {
    return Arg(Tr("TfMain", "\"%1\" not found between current position and end of text."),
               {findText});
}
