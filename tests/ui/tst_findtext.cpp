/*
 * Checks the search helpers on plain lists of lines, each holding its text and its offset, with no
 * window involved. HardLines builds such a list as if CR LF ended every line, while the wrapping
 * row spells its list out to get a break that takes no characters. The search test feeds each
 * match back as the next start, so one row covers a whole series of searches. The other tests
 * check how an offset maps to line and column, and the wording of the message.
 */
#include "ui/FindText.h"

#include <QtTest>

using TLines = QList<TTextLine>;
Q_DECLARE_METATYPE(TLines)
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Lines each ended by a hard break (CR LF), so the last line is empty.
TLines HardLines(const QStringList& texts) {
    TLines lines;
    int offset = 0;
    for (const auto& text : texts) {
        lines.append({text, offset});
        // The 2 counts the CR LF: "one" and "two" start at 0 and 5, and the closing empty line at
        // 10.
        offset += static_cast<int>(text.size()) + 2;
    }
    lines.append({QString(), offset});
    return lines;
}

} // namespace

class TestFindText : public QObject {
    Q_OBJECT

private slots:
    void findsFromTheCaretWithoutWrapping_data();
    void findsFromTheCaretWithoutWrapping();
    void caretLineAndColumn();
    void notFoundTextKeepsTheTypedCase();
};

void TestFindText::findsFromTheCaretWithoutWrapping_data() {
    QTest::addColumn<TLines>("lines");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("find");
    // The matches of successive searches, each starting at the last match;
    // -1 ends the list where "Not found" is due.
    QTest::addColumn<QList<int>>("matches");

    // The occurrence right at the start offset is not reported, so the first answer is 4.
    QTest::newRow("abc abc abc") << HardLines({"abc abc abc"}) << 0 << "abc"
                                 << QList<int>{4, 8, -1};
    // From 0 the answer is 2; the overlapping match at 1 is passed over.
    QTest::newRow("aaaa with aa") << HardLines({"aaaa"}) << 0 << "aa" << QList<int>{2, -1};
    QTest::newRow("capitals find lower case")
        << HardLines({"xx abc Abc"}) << 0 << "ABC" << QList<int>{3, 7, -1};
    QTest::newRow("accented capital is not folded")
        << HardLines({QString::fromUtf8("caf\u00e9")}) << 0 << QString::fromUtf8("CAF\u00c9")
        << QList<int>{-1};
    QTest::newRow("caret inside an occurrence")
        << HardLines({"abcdef abcdef"}) << 2 << "abc" << QList<int>{7, -1};
    // The third line starts at 3 + 2 + 3 + 2 = 10 and "two" stands at column 4 in it, hence 14.
    QTest::newRow("later lines, offsets count CR LF")
        << HardLines({"one", "two", "one two"}) << 0 << "two" << QList<int>{5, 14, -1};
    // "ab" wrapped after "a": the displayed lines are "xa" and "b".
    QTest::newRow("split by wrapping")
        << TLines{{"xa", 0}, {"b", 2}, {QString(), 5}} << 0 << "ab" << QList<int>{-1};
    QTest::newRow("empty text") << TLines{} << 0 << "a" << QList<int>{-1};
    QTest::newRow("caret on the empty last line")
        << HardLines({"abc"}) << 5 << "abc" << QList<int>{-1};
    QTest::newRow("caret past the line's end")
        << HardLines({"ab", "ab"}) << 2 << "ab" << QList<int>{4, -1};
}

void TestFindText::findsFromTheCaretWithoutWrapping() {
    QFETCH(TLines, lines);
    QFETCH(int, start);
    QFETCH(QString, find);
    QFETCH(QList<int>, matches);
    for (const int expected : matches) {
        const auto found = FindNextOffset(lines, start, find);
        if (expected < 0) {
            QVERIFY2(!found, qPrintable(QStringLiteral("found at %1").arg(found.value_or(-1))));
            // Searching again after "Not found" finds nothing again.
            QVERIFY(!FindNextOffset(lines, start, find));
            continue;
        }
        QVERIFY(found);
        QCOMPARE(*found, expected);
        // The next search starts at this match and must move past it, or the same offset would
        // come back.
        start = *found;
    }
}

void TestFindText::caretLineAndColumn() {
    const TLines lines = HardLines({"one", "two"});
    const QList<std::tuple<int, int, int>> table = {{0, 0, 0}, {2, 0, 2}, {3, 0, 3}, {4, 0, 4},
                                                    {5, 1, 0}, {7, 1, 2}, {10, 2, 0}};
    for (const auto& [offset, line, column] : table) {
        const auto caret = CaretLineCol(lines, offset);
        QCOMPARE(caret.Line, line);
        QCOMPARE(caret.Column, column);
    }
}

void TestFindText::notFoundTextKeepsTheTypedCase() {
    QCOMPARE(NotFoundText(QStringLiteral("AbC")),
             QStringLiteral("\"AbC\" not found between current position and end of text."));
}

QTEST_GUILESS_MAIN(TestFindText)
#include "tst_findtext.moc"
