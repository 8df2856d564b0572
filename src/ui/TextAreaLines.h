#pragma once

#include "ui/FindText.h"

#include <QList>
#include <QStringList>

class QPlainTextEdit;

// The text area holds its lines the way a multi-line edit does: each line
// followed by a line break, so an empty line follows the last one.

// Shows the lines, each followed by a break (nothing at all for no lines).
void SetTextAreaLines(QPlainTextEdit& edit, const QStringList& lines);

// The displayed lines: a wrapped line counts as two or more, and a last
// empty line is not counted. Taken from the edit's own layout, so the edit
// must have been shown at its real size for the wrapping to be right.
QStringList DisplayedLines(const QPlainTextEdit& edit);

// For each of DisplayedLines, the number of the hard line it belongs to.
QList<int> DisplayedLineBlocks(const QPlainTextEdit& edit);

// The whole text as it stands, hard breaks as "\n"; wraps leave no trace.
QString WholeText(const QPlainTextEdit& edit);

// Every displayed line, a last empty one included, each with the offset of
// its first character in the whole text, where a hard line break counts as
// its two characters CR LF and a wrap as none. Same layout caveat as above.
QList<TTextLine> DisplayedTextLines(const QPlainTextEdit& edit);

// The edit counts a hard line break as one character, the offsets above as
// two: a position of the edit's document as such an offset, and back. An
// offset that falls between the CR and the LF goes to the end of its line.
int CrLfOffset(const QPlainTextEdit& edit, int position);
int TextPosition(const QPlainTextEdit& edit, int crLfOffset);
