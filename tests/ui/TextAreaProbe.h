#pragma once

// What the tests read back from a text area: its hard lines, and where the
// caret stands over its displayed lines.

#include "ui/FindText.h"
#include "ui/TextAreaLines.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// The lines between hard breaks, without the last empty line.
inline QStringList HardLines(const QPlainTextEdit& edit) {
    QStringList lines;
    const QTextDocument* document = edit.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The line that holds the edit's selection start and the column of the
// selection start in it, both from 0, over the displayed lines (a wrap
// starts a new line).
inline TCaretPosition GetCaretLineCol(const QPlainTextEdit& edit) {
    const int start = CrLfOffset(edit, edit.textCursor().selectionStart());
    return CaretLineCol(DisplayedTextLines(edit), start);
}
