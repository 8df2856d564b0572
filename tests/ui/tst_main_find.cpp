// Find in the shown text: the find dialog, "Find..." and "Search again",
// and the search over the text area's displayed lines.

#include "tst_main_fixture.h"
#include "ui/FindDialog.h"
#include "ui/TextAreaLines.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using karbules::TMsgButtons;
using karbules::TMsgIcon;

Q_DECLARE_METATYPE(QList<int>)

namespace {

TFindDialog* FindDialog(QWidget* window) {
    return Child<TFindDialog>(window, "dlgFind");
}

QLineEdit* FindField(QWidget* window) {
    return Child<QLineEdit>(FindDialog(window), "edFindText");
}

QPushButton* FindNextButton(QWidget* window) {
    return Child<QPushButton>(FindDialog(window), "btnFindNext");
}

// Shows the text as the window shows a karbule: each line followed by a break.
void Show(QWidget* window, const QString& text) {
    SetTextAreaLines(*TextArea(window), text.isEmpty() ? QStringList() : text.split('\n'));
}

void PlaceCaret(QWidget* window, int position) {
    QTextCursor cursor = TextArea(window)->textCursor();
    cursor.setPosition(position);
    TextArea(window)->setTextCursor(cursor);
}

QString NotFoundMessage(const QString& findText) {
    return QStringLiteral("\"%1\" not found between current position and end of text.")
        .arg(findText);
}

// A window with no karbule files and the notice of that already answered.
std::unique_ptr<TfMain> OpenEmpty(TMainFixture& fixture) {
    auto window = fixture.Open();
    fixture.Desktop.Calls.clear();
    return window;
}

// A desktop whose message box, as a real one does when it closes, leaves
// its owner's window active.
class TOwnerActivatingDesktop : public karbules::TScriptedDesktop {
public:
    karbules::TMsgAnswer MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                    TMsgIcon icon, TMsgButtons buttons) override {
        if (owner) owner->window()->activateWindow();
        return TScriptedDesktop::MessageBox(owner, caption, text, icon, buttons);
    }
};

} // namespace

class TestMainFind : public QObject {
    Q_OBJECT

private slots:
    void searches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("find");
        // Where each successive search selects (positions in the text as
        // shown); -1 is the "Not found" message, which ends the list.
        QTest::addColumn<QList<int>>("matches");

        QTest::newRow("abc abc abc") << "abc abc abc" << 0 << "abc" << QList<int>{4, 8, -1};
        QTest::newRow("aaaa with aa") << "aaaa" << 0 << "aa" << QList<int>{2, -1};
        QTest::newRow("capitals find any case")
            << "xx abc Abc" << 0 << "ABC" << QList<int>{3, 7, -1};
        QTest::newRow("accented capital is not folded")
            << QStringLiteral("caf\u00e9") << 0 << QStringLiteral("CAF\u00c9") << QList<int>{-1};
        QTest::newRow("caret inside an occurrence")
            << "abcdef abcdef" << 2 << "abc" << QList<int>{7, -1};
        QTest::newRow("caret past the end of its line")
            << "ab\nab" << 2 << "ab" << QList<int>{3, -1};
        QTest::newRow("later lines, hard breaks")
            << "one\ntwo\none two" << 0 << "two" << QList<int>{4, 12, -1};
        QTest::newRow("on a wrapped line after a hard break")
            << "first\n" + QString("word ").repeated(40) + "needle" << 0 << "needle"
            << QList<int>{206, -1};
        QTest::newRow("empty text") << "" << 0 << "a" << QList<int>{-1};
        QTest::newRow("caret on the empty last line") << "abc" << 4 << "abc" << QList<int>{-1};
        QTest::newRow("message keeps the typed case") << "abc" << 0 << "xYz" << QList<int>{-1};
    }

    // The first search comes from the dialog, the others from "Search again".
    void searches() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, find);
        QFETCH(QList<int>, matches);
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        Show(window.get(), text);
        PlaceCaret(window.get(), caret);
        Run(window.get(), "mnFind");
        FindField(window.get())->setText(find);

        bool first = true;
        for (const int expected : matches) {
            const QTextCursor before = TextArea(window.get())->textCursor();
            if (first)
                FindNextButton(window.get())->click();
            else
                Run(window.get(), "mnSearchAgain");
            first = false;
            const QTextCursor cursor = TextArea(window.get())->textCursor();
            if (expected >= 0) {
                QVERIFY(fixture.Desktop.Calls.isEmpty());
                QCOMPARE(cursor.selectionStart(), expected);
                QCOMPARE(cursor.selectionEnd(), expected + find.size());
                QCOMPARE(cursor.selectedText(), text.mid(expected, find.size()));
                continue;
            }
            QCOMPARE(fixture.Desktop.Calls.size(), 1);
            const auto box = fixture.Desktop.Calls.first();
            QCOMPARE(box.Kind, QStringLiteral("MessageBox"));
            QCOMPARE(box.Caption, QStringLiteral("Not found"));
            QCOMPARE(box.Text, NotFoundMessage(find));
            QCOMPARE(box.Icon, TMsgIcon::Information);
            QCOMPARE(box.Buttons, TMsgButtons::Ok);
            QCOMPARE(cursor.selectionStart(), before.selectionStart());
            QCOMPARE(cursor.selectionEnd(), before.selectionEnd());
        }
        QVERIFY(FindDialog(window.get())->isVisible());
    }

    // An occurrence that the text area's wrapping splits is not found; the
    // wrap is taken from the text area's own layout.
    void occurrenceSplitByWrap() {
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        QString text(400, QLatin1Char('x'));
        Show(window.get(), text);
        const qsizetype width = DisplayedLines(*TextArea(window.get())).value(0).size();
        QVERIFY2(width > 2 && width < text.size(), "the line should wrap");
        text[width - 1] = QLatin1Char('a');
        text[width] = QLatin1Char('b');
        Show(window.get(), text);
        const QStringList shown = DisplayedLines(*TextArea(window.get()));
        QVERIFY2(shown.value(0).endsWith(QLatin1String("xa")) &&
                     shown.value(1).startsWith(QLatin1String("bx")),
                 "the wrap should fall between a and b");

        Run(window.get(), "mnFind");
        FindField(window.get())->setText(QStringLiteral("ab"));
        FindNextButton(window.get())->click();
        QCOMPARE(fixture.Desktop.CallsOf(QStringLiteral("MessageBox")).size(), 1);
        QVERIFY(!TextArea(window.get())->textCursor().hasSelection());

        // Either half alone is found, each on its own displayed line.
        FindField(window.get())->setText(QStringLiteral("Xa"));
        FindNextButton(window.get())->click();
        QCOMPARE(TextArea(window.get())->textCursor().selectionStart(), int(width) - 2);
        FindField(window.get())->setText(QStringLiteral("bX"));
        FindNextButton(window.get())->click();
        QCOMPARE(TextArea(window.get())->textCursor().selectionStart(), int(width));
        QCOMPARE(fixture.Desktop.CallsOf(QStringLiteral("MessageBox")).size(), 1);
    }

    void caretLineAndColumn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("empty text") << "" << 0 << 0 << 0;
        QTest::newRow("first line") << "ab\ncd" << 1 << 0 << 1;
        QTest::newRow("end of a line") << "ab\ncd" << 2 << 0 << 2;
        QTest::newRow("start of the next line") << "ab\ncd" << 3 << 1 << 0;
        QTest::newRow("after a hard break") << "ab\ncd" << 4 << 1 << 1;
        QTest::newRow("empty last line") << "ab\ncd" << 6 << 2 << 0;
        QTest::newRow("empty line between") << "ab\n\ncd" << 4 << 2 << 0;
    }

    void caretLineAndColumn() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, line);
        QFETCH(int, column);
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        Show(window.get(), text);
        PlaceCaret(window.get(), position);
        const TCaretPosition caret = GetCaretLineCol(*TextArea(window.get()));
        QCOMPARE(caret.Line, line);
        QCOMPARE(caret.Column, column);
    }

    // A wrap starts a new line and takes no character; the selection start,
    // not the caret, is what counts.
    void caretLineAndColumnAcrossWrap() {
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        Show(window.get(), QStringLiteral("top\n") + QString(300, QLatin1Char('y')));
        const QStringList shown = DisplayedLines(*TextArea(window.get()));
        QVERIFY2(shown.size() >= 3, "the long line should wrap");
        const int wrapAt = 4 + int(shown.at(1).size());
        PlaceCaret(window.get(), wrapAt + 1);
        QTextCursor cursor = TextArea(window.get())->textCursor();
        cursor.setPosition(wrapAt - 1, QTextCursor::KeepAnchor);
        TextArea(window.get())->setTextCursor(cursor);
        TCaretPosition caret = GetCaretLineCol(*TextArea(window.get()));
        QCOMPARE(caret.Line, 1);
        QCOMPARE(caret.Column, int(shown.at(1).size()) - 1);

        PlaceCaret(window.get(), wrapAt + 1);
        caret = GetCaretLineCol(*TextArea(window.get()));
        QCOMPARE(caret.Line, 2);
        QCOMPARE(caret.Column, 1);
    }

    void findDialog() {
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Made when first opened, not at the window's start.
        QVERIFY(!FindDialog(window.get()));

        Run(window.get(), "mnFind");
        TFindDialog* dialog = FindDialog(window.get());
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isWindow());
        QCOMPARE(dialog->parentWidget(), window.get());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Find"));
        QCOMPARE(FindField(window.get())->maxLength(), 255);
        QCOMPARE(FindNextButton(window.get())->text(), QStringLiteral("Find Next"));
        QVERIFY(FindNextButton(window.get())->isDefault());
        QVERIFY(!FindNextButton(window.get())->isEnabled());
        QCOMPARE(Child<QPushButton>(dialog, "btnCancel")->text(), QStringLiteral("Cancel"));
        // Opening the dialog leaves the window in its layer.
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(fixture.Desktop.Calls.isEmpty());
        // Typed keys reach the dialog once it is the active window, as for a
        // user; until then they are the main window's.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog));

        FindField(window.get())->setText(QString(300, QLatin1Char('q')));
        QCOMPARE(FindField(window.get())->text().size(), 255);
        FindField(window.get())->clear();
        QVERIFY(!FindNextButton(window.get())->isEnabled());
        QTest::keyClicks(FindField(window.get()), QStringLiteral("Two"));
        QVERIFY(FindNextButton(window.get())->isEnabled());

        // Enter in the field asks for the next match.
        Show(window.get(), QStringLiteral("one two two"));
        QTest::keyClick(FindField(window.get()), Qt::Key_Return);
        QCOMPARE(TextArea(window.get())->textCursor().selectionStart(), 4);
        QVERIFY(dialog->isVisible());

        // Esc and Cancel close it; the find text stays for the next time.
        QTest::keyClick(FindField(window.get()), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        Run(window.get(), "mnFind");
        QVERIFY(dialog->isVisible());
        QCOMPARE(FindField(window.get())->text(), QStringLiteral("Two"));
        Child<QPushButton>(dialog, "btnCancel")->click();
        QVERIFY(!dialog->isVisible());

        // Closed, the dialog still lends its text to "Search again".
        Run(window.get(), "mnSearchAgain");
        QCOMPARE(TextArea(window.get())->textCursor().selectionStart(), 8);
        QVERIFY(!dialog->isVisible());

        // Opening it while it is open keeps the one dialog.
        Run(window.get(), "mnFind");
        Run(window.get(), "mnFind");
        QVERIFY(dialog->isVisible());
        QCOMPARE(window->findChildren<TFindDialog*>().size(), 1);
        QVERIFY(fixture.Desktop.Calls.isEmpty());
    }

    void enterWithEmptyFieldSearchesNothing() {
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        Show(window.get(), QStringLiteral("text"));
        Run(window.get(), "mnFind");
        QTest::keyClick(FindField(window.get()), Qt::Key_Return);
        QVERIFY(fixture.Desktop.Calls.isEmpty());
        QVERIFY(!TextArea(window.get())->textCursor().hasSelection());
    }

    void searchAgainWithoutTextOpensDialog() {
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        Show(window.get(), QStringLiteral("text"));
        Run(window.get(), "mnSearchAgain");
        QVERIFY(FindDialog(window.get())->isVisible());
        QVERIFY(fixture.Desktop.Calls.isEmpty());
    }

    // F3 after "Not found" says so again: nothing wraps to the top.
    void f3AfterNotFound() {
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        Show(window.get(), QStringLiteral("find me"));
        Run(window.get(), "mnFind");
        FindField(window.get())->setText(QStringLiteral("me"));
        QTest::keyClick(TextArea(window.get()), Qt::Key_F3);
        QCOMPARE(TextArea(window.get())->textCursor().selectionStart(), 5);
        for (int press = 1; press <= 2; ++press) {
            QTest::keyClick(TextArea(window.get()), Qt::Key_F3);
            const auto boxes = fixture.Desktop.CallsOf(QStringLiteral("MessageBox"));
            QCOMPARE(boxes.size(), press);
            QCOMPARE(boxes.last().Caption, QStringLiteral("Not found"));
            QCOMPARE(TextArea(window.get())->textCursor().selectionStart(), 5);
        }
    }

    // After "Not found" the Find dialog is the active window again, so that
    // the next Enter, wherever the keyboard focus now is, asks once more.
    void enterAgainAfterNotFound() {
        TMainFixture fixture;
        TOwnerActivatingDesktop desktop;
        TfMain window(desktop, fixture.Random, fixture.IniFile(), fixture.Executable);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Show(&window, QStringLiteral("nothing to see"));
        Run(&window, "mnFind");
        TFindDialog* dialog = FindDialog(&window);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog));
        FindField(&window)->setText(QStringLiteral("absent"));
        desktop.Calls.clear();
        for (int press = 1; press <= 3; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(desktop.CallsOf(QStringLiteral("MessageBox")).size(), press);
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog));
            QTest::qWait(20); // any activation still queued arrives
            QCOMPARE(QApplication::activeWindow(), static_cast<QWidget*>(dialog));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FindField(&window)));
        }
    }

    // A new text puts the next search back at its start.
    void newTextSearchesFromTheTop() {
        TMainFixture fixture;
        auto window = OpenEmpty(fixture);
        Show(window.get(), QStringLiteral("one cat, two cats"));
        Run(window.get(), "mnFind");
        FindField(window.get())->setText(QStringLiteral("cat"));
        FindNextButton(window.get())->click();
        FindNextButton(window.get())->click();
        QCOMPARE(TextArea(window.get())->textCursor().selectionStart(), 13);
        Show(window.get(), QStringLiteral("a cat"));
        Run(window.get(), "mnSearchAgain");
        QCOMPARE(TextArea(window.get())->textCursor().selectionStart(), 2);
    }
};

QTEST_MAIN(TestMainFind)
#include "tst_main_find.moc"
