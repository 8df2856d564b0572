#pragma once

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

// The lines between hard breaks, without the last empty line.
QStringList HardLines(const QPlainTextEdit& edit);

// The whole text as it stands, hard breaks as "\n"; wraps leave no trace.
QString WholeText(const QPlainTextEdit& edit);
