#pragma once

#include <optional>
#include <string>
#include <vector>

// One displayed line of the text area: its text and the offset of its first
// character in the whole text (a hard break counting as CR LF, a wrap as none).
struct TFindLine {
    std::wstring Text;
    int Offset = 0;
};

// The search of "Find" and "Search again": forward from the selection start
// (line and column of it), one displayed line at a time, ASCII letters
// matched in any case, never wrapping to the top. An occurrence that begins
// exactly at the selection start is passed over, so a second search moves
// on from a match the first one selected. lines holds every displayed
// line, a last empty one included (which is not searched). Gives the offset
// of the match.
std::optional<int> FindNextOffset(const std::vector<TFindLine>& lines, int selectionStart,
                                  const std::wstring& findText);

// "\"%s\" not found between current position and end of text."
std::wstring NotFoundText(const std::wstring& findText);
