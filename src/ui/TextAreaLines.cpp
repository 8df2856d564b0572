/*
 * Converts between a plain text edit's document and the lines and offsets the user sees.
 * LaidOutLines walks the blocks once and gives each wrapped piece its text, offset and block
 * number, and the Displayed functions each take their part of that result. Offsets count a hard
 * break as two characters while the document counts one, so the two differ by the number of the
 * block.
 */
#include "ui/TextAreaLines.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

// Removes one empty line at most, so blank lines that belong to the text before it survive.
void DropLastEmpty(QStringList& lines) {
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
}

struct TLaidOutLine {
    TTextLine Line;
    int Block = 0;
};

QList<TLaidOutLine> LaidOutLines(const QPlainTextEdit& edit) {
    QList<TLaidOutLine> lines;
    const QTextDocument* document = edit.document();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A block scrolled far out of view may not have been laid out yet.
        if (layout) layout->ensureBlockLayout(block);
        const QString text = block.text();
        // Each break before the block is one character more than the edit counts.
        const int blockOffset = block.position() + block.blockNumber();
        const QTextLayout* blockLayout = block.layout();
        const int count = blockLayout ? blockLayout->lineCount() : 0;
        // A block without laid-out lines still yields one entry with its full text, so no block
        // drops out of the result.
        if (count == 0) {
            lines.append({{text, blockOffset}, block.blockNumber()});
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            lines.append(
                {{text.mid(line.textStart(), line.textLength()), blockOffset + line.textStart()},
                 block.blockNumber()});
        }
    }
    return lines;
}

} // namespace

// The lines "a" and "b" become "a\nb\n", which the document holds as three blocks, the last one
// empty.
void SetTextAreaLines(QPlainTextEdit& edit, const QStringList& lines) {
    if (lines.isEmpty()) {
        edit.setPlainText(QString());
        return;
    }
    edit.setPlainText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QStringList DisplayedLines(const QPlainTextEdit& edit) {
    QStringList lines;
    for (const TTextLine& line : DisplayedTextLines(edit))
        lines.append(line.Text);
    DropLastEmpty(lines);
    return lines;
}

QList<int> DisplayedLineBlocks(const QPlainTextEdit& edit) {
    QList<int> blocks;
    for (const TLaidOutLine& line : LaidOutLines(edit))
        blocks.append(line.Block);
    // The last empty line is no displayed line (see DisplayedLines).
    if (!blocks.isEmpty() && edit.document()->lastBlock().text().isEmpty()) blocks.removeLast();
    return blocks;
}

QList<TTextLine> DisplayedTextLines(const QPlainTextEdit& edit) {
    QList<TTextLine> lines;
    for (const TLaidOutLine& line : LaidOutLines(edit))
        lines.append(line.Line);
    return lines;
}

// In "ab\ncd" the "c" is at position 3 in block 1, which gives 4, its place in "ab\r\ncd". A
// position beyond the document is counted with the last block.
int CrLfOffset(const QPlainTextEdit& edit, int position) {
    const QTextDocument* document = edit.document();
    QTextBlock block = document->findBlock(position);
    if (!block.isValid()) block = document->lastBlock();
    return position + block.blockNumber();
}

// Finds the last block that starts at or before the offset, then takes its number off again. With
// "ab\ncd", offset 4 gives position 3.
int TextPosition(const QPlainTextEdit& edit, int crLfOffset) {
    const QTextDocument* document = edit.document();
    QTextBlock found = document->begin();
    for (QTextBlock block = found; block.isValid(); block = block.next()) {
        if (block.position() + block.blockNumber() > crLfOffset) break;
        found = block;
    }
    const int position = crLfOffset - found.blockNumber();
    // length() counts the block's break as well.
    const int blockEnd = found.position() + found.length() - 1;
    // Offset 3 in "ab\ncd" lies between CR and LF: block 0 yields 3, and the clamp brings it back
    // to 2, the end of "ab". Offsets before the start or past the end land on the nearest end of
    // the text.
    return std::clamp(position, found.position(), blockEnd);
}

QString WholeText(const QPlainTextEdit& edit) {
    QStringList blocks;
    const QTextDocument* document = edit.document();
    // Block by block: the document's own plain text turns no-break spaces
    // into spaces, which would change the bytes written back.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        blocks.append(block.text());
    return blocks.join(QLatin1Char('\n'));
}
