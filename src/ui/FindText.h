#pragma once

#include <QList>
#include <QString>
#include <optional>

// Searching the shown text. The text area is taken as its displayed lines
// with the offset of each line's first character in the whole text, where a
// hard line break counts as two characters (CR LF) and a wrap as none.

struct TTextLine {
    QString Text;
    int Offset = 0;
};

struct TCaretPosition {
    int Line = 0;
    int Column = 0;
};

// The line that holds the offset (the last line starting at or before it)
// and the column within it. `lines` holds every displayed line, a last
// empty one included.
TCaretPosition CaretLineCol(const QList<TTextLine>& lines, int offset);

// The offset of the next occurrence of findText at or after the selection
// start, ASCII letters compared without case; an occurrence that begins
// exactly at the selection start is passed over. Nothing when there is none
// before the end of the text (the search never wraps). An occurrence split
// by a wrap is not found, as each displayed line is searched on its own.
std::optional<int> FindNextOffset(const QList<TTextLine>& lines, int selectionStart,
                                  const QString& findText);

// ""<findText>" not found between current position and end of text."
QString NotFoundText(const QString& findText);
