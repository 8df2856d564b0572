/*
 * Checks how a stored file dialog filter, one string of descriptions and patterns separated by
 * bars, becomes the list of name filters that Qt takes. Each row is compared as a whole list, so
 * the order and number of entries count as well as their text.
 */
#include "platform/DialogFilter.h"

#include <QTest>

using karbules::ToQtNameFilters;

class TestDialogFilter : public QObject {
    Q_OBJECT

private slots:
    void translates_data();
    void translates();
};

void TestDialogFilter::translates_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QString() << QStringList();
    // In Qt *.* matches only names that contain a dot, so the pattern has to become a plain * to
    // show all files.
    QTest::newRow("all files keeps names without a dot")
        << "Karbule files (*.*)|*.*" << QStringList{"Karbule files (*)"};
    QTest::newRow("two entries in order")
        << "Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*"
        << QStringList{"Karbule index files (*.ndx)", "All files (*)"};
    QTest::newRow("several globs split at semicolons")
        << "Texts (*.txt;*.log)|*.txt;*.log" << QStringList{"Texts (*.txt *.log)"};
    QTest::newRow("description without its pattern gets one")
        << "Text files|*.txt" << QStringList{"Text files (*.txt)"};
    QTest::newRow("other parenthesis in the description stays")
        << "Notes (old)|*.txt" << QStringList{"Notes (old) (*.txt)"};
    QTest::newRow("blanks around globs")
        << "Texts| *.txt ; *.log " << QStringList{"Texts (*.txt *.log)"};
    QTest::newRow("empty description shows the globs") << "|*.ndx" << QStringList{"*.ndx (*.ndx)"};
    QTest::newRow("description without pattern is dropped")
        << "Text files (*.txt)|*.txt|Orphan" << QStringList{"Text files (*.txt)"};
    // Fields pair up by position: "Nothing" takes the empty pattern, and pairing goes on correctly
    // with the two fields after it.
    QTest::newRow("empty pattern is dropped")
        << "Nothing||Text files (*.txt)|*.txt" << QStringList{"Text files (*.txt)"};
}

void TestDialogFilter::translates() {
    QFETCH(QString, stored);
    QFETCH(QStringList, expected);
    QCOMPARE(ToQtNameFilters(stored), expected);
}

QTEST_GUILESS_MAIN(TestDialogFilter)
#include "tst_dialogfilter.moc"
