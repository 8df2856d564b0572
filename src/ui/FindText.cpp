/*
 * Turns the start offset into a displayed line and column, searches from there down to the last
 * line, and turns a hit back into an offset in the whole text. Lowering the case keeps every
 * length, so positions in the lowered copies hold for the original.
 */
#include "ui/FindText.h"

#include <QCoreApplication>

namespace {

// Only A to Z are folded: the find compares other letters as they are.
QString AsciiLower(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

} // namespace

TCaretPosition CaretLineCol(const QList<TTextLine>& lines, int offset) {
    TCaretPosition caret;
    // The last match wins, so the lines must come in ascending order of offset.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].Offset <= offset) caret.Line = i;
    caret.Column = lines.isEmpty() ? offset : offset - lines[caret.Line].Offset;
    return caret;
}

std::optional<int> FindNextOffset(const QList<TTextLine>& lines, int selectionStart,
                                  const QString& findText) {
    const TCaretPosition caret = CaretLineCol(lines, selectionStart);
    // A last empty line is no line of the text.
    int count = static_cast<int>(lines.size());
    if (count > 0 && lines.last().Text.isEmpty()) --count;
    const QString pattern = AsciiLower(findText);
    const int m = static_cast<int>(pattern.size());
    for (int i = caret.Line; i < count; ++i) {
        const int column = i == caret.Line ? caret.Column : 0;
        // A caret within a line break has a column past the text: "abc" at 0, offset 4, column 4.
        // Nothing is left to search there.
        const QString s =
            AsciiLower(column < lines[i].Text.size() ? lines[i].Text.mid(column) : QString());
        const auto p = s.indexOf(pattern);
        if (p < 0) continue;
        int found = lines[i].Offset + column + static_cast<int>(p);
        // Only a hit right at the selection start gets here, so p is 0. With start 10, m 3 and p2
        // 2, the result is 15.
        if (selectionStart >= found) {
            const auto p2 = s.mid(p + m).indexOf(pattern);
            if (p2 < 0) continue;
            found += m + static_cast<int>(p2);
        }
        return found;
    }
    return std::nullopt;
}

QString NotFoundText(const QString& findText) {
    return QCoreApplication::translate("TfMain",
                                       "\"%1\" not found between current position and end of text.")
        .arg(findText);
}
