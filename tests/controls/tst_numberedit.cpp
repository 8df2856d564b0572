/*
 * Checks, through a real active window, how a number edit filters what is typed, pads it with
 * zeros and turns it into an integer. Each test sets the typing limit and the padding switch,
 * changes the text by one route (keys, input method, paste, program) and compares the text, and
 * often Number(), with the expected outcome. The limit doubles as the padding width, so the tests
 * set it before they switch padding on. Typed text is padded when the focus leaves, while text
 * that is set or pasted is padded at once, which is why a second box shares the window.
 */
#include "controls/NumberEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// How the focus leaves the number edit.
enum class TLeave { Tab, Click };
// addColumn and QFETCH pass table values through Qt's meta-type system, so an enum used as a
// column has to be declared to it.
Q_DECLARE_METATYPE(TLeave)

// How a text reaches the control other than by typing.
enum class TSource { Program, Paste, ProgramWhileKeyHeld, NumberProperty };
Q_DECLARE_METATYPE(TSource)

Q_DECLARE_METATYPE(TNumberEditAlign)

class TNumberEditTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before each test function and again for each data row, and cleanup after
    // it, so no row sees the text, limit or padding of another.
    void init();
    void cleanup();

    void defaults();
    // Qt Test pairs a function with its table by name: typing_data fills the rows that typing then
    // fetches one at a time. The two names must change together.
    void typing_data();
    void typing();
    void inputMethodCommits_data();
    void inputMethodCommits();
    void otherChanges_data();
    void otherChanges();
    void changeEventComesBeforePadding();
    void switchingPadNumber_data();
    void switchingPadNumber();
    void numberReadsText_data();
    void numberReadsText();
    void alignAtRunTime_data();
    void alignAtRunTime();
    void typingLimitIsNotTheLineEditLimit();

private:
    // A window with the edit and a second box that can take the focus.
    std::unique_ptr<QWidget> FWindow;
    // The window owns both boxes as their Qt parent; these pointers only borrow them and are valid
    // between init and cleanup.
    TNumberEdit* FEdit = nullptr;
    QLineEdit* FOther = nullptr;

    void Focus(QWidget* widget);
};

void TNumberEditTest::init() {
    FWindow = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(FWindow.get());
    FEdit = new TNumberEdit(FWindow.get());
    // Created after the number edit, so it comes next in the default tab order; the Tab rows
    // depend on that.
    FOther = new QLineEdit(FWindow.get());
    layout->addWidget(FEdit);
    layout->addWidget(FOther);
    FWindow->show();
    FWindow->activateWindow();
    // Focus is only granted in an active window, and activation arrives asynchronously from the
    // window system, so the test waits for it before it asks for focus.
    QVERIFY(QTest::qWaitForWindowActive(FWindow.get()));
    Focus(FEdit);
}

void TNumberEditTest::cleanup() {
    // Deleting the window deletes the layout and both boxes with it, so the two pointers are
    // cleared right after.
    FWindow.reset();
    FEdit = nullptr;
    FOther = nullptr;
}

void TNumberEditTest::Focus(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    // A failed QVERIFY returns from this helper only. The test is marked as failed, but the caller
    // carries on with its next statement.
    QVERIFY(widget->hasFocus());
}

void TNumberEditTest::defaults() {
    QCOMPARE(FEdit->Align(), TNumberEditAlign::neRight);
    // alignment() carries vertical bits as well, so the mask leaves just the horizontal part to
    // compare.
    QCOMPARE(FEdit->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignRight));
    QCOMPARE(FEdit->PadNumber(), false);
    // An empty box has no number to read, and -1 stands for that.
    QCOMPARE(FEdit->Number(), -1);
}

void TNumberEditTest::typing_data() {
    QTest::addColumn<int>("typingLimit"); // 0: no limit of our own
    QTest::addColumn<bool>("padNumber");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<TLeave>("leave");
    QTest::addColumn<QString>("whileTyping");
    QTest::addColumn<QString>("afterLeaving");

    QTest::newRow("no padding") << 4 << false << "7" << TLeave::Tab << "7"
                                << "7";
    QTest::newRow("padded when tabbing away") << 4 << true << "7" << TLeave::Tab << "7"
                                              << "0007";
    QTest::newRow("padded when clicking away") << 4 << true << "7" << TLeave::Click << "7"
                                               << "0007";
    QTest::newRow("typed zeros stay until leaving") << 4 << true << "007" << TLeave::Tab << "007"
                                                    << "0007";
    QTest::newRow("full length needs no zeros") << 4 << true << "1234" << TLeave::Tab << "1234"
                                                << "1234";
    // Refused characters do not use up the limit: six keys are sent against a limit of 4, and all
    // three digits still arrive.
    QTest::newRow("letters and blanks refused") << 4 << false << "1a2 b3" << TLeave::Tab << "123"
                                                << "123";
    QTest::newRow("letters refused, padded") << 6 << true << "4x2" << TLeave::Click << "42"
                                             << "000042";
    QTest::newRow("sign and point refused") << 4 << false << "-5.0" << TLeave::Tab << "50"
                                            << "50";
    // This row and the next mark the edge of padding: at a width of 15 the 7 gets 14 zeros in
    // front, at 16 it gets none.
    QTest::newRow("width of 16 adds no zeros") << 16 << true << "7" << TLeave::Tab << "7"
                                               << "7";
    QTest::newRow("width of 15 pads") << 15 << true << "7" << TLeave::Tab << "7"
                                      << "000000000000007";
    QTest::newRow("no limit adds no zeros") << 0 << true << "7" << TLeave::Tab << "7"
                                            << "7";
    // keyClicks sends \b as Backspace, which deletes the selected zeros. The box stays empty until
    // the focus leaves, and then fills up to its width of 3.
    QTest::newRow("erased, padded to zeros") << 3 << true << "\b" << TLeave::Tab << ""
                                             << "000";
    QTest::newRow("longer than the limit is cut") << 3 << false << "98765" << TLeave::Tab << "987"
                                                  << "987";
}

void TNumberEditTest::typing() {
    QFETCH(int, typingLimit);
    QFETCH(bool, padNumber);
    QFETCH(QString, typed);
    QFETCH(TLeave, leave);
    QFETCH(QString, whileTyping);
    QFETCH(QString, afterLeaving);

    // For 0 the setter is not called at all, so the row runs with the control's initial limit.
    if (typingLimit > 0) FEdit->SetTypingLimit(typingLimit);
    FEdit->SetPadNumber(padNumber);
    // Switching padding on has filled the empty box with zeros: the user
    // selects them all and types over them.
    QTest::keyClick(FEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(FEdit, typed);
    // Compared while the edit still has the focus, which shows that typing alone adds no zeros.
    QCOMPARE(FEdit->text(), whileTyping);

    if (leave == TLeave::Tab)
        QTest::keyClick(FEdit, Qt::Key_Tab);
    else
        Focus(FOther);
    QVERIFY(FOther->hasFocus());
    QCOMPARE(FEdit->text(), afterLeaving);
}

void TNumberEditTest::inputMethodCommits_data() {
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("shown");

    QTest::newRow("digits") << "12"
                            << "12";
    // A commit is taken or refused as a whole: 1x2 leaves nothing, whereas the same kind of text
    // typed key by key loses just its letter, as 4x2 becomes 42.
    QTest::newRow("letter among digits") << "1x2"
                                         << "";
    // U+FF11 is a digit by its Unicode class, so a test such as QChar::isDigit would let it in;
    // only 0 to 9 are accepted.
    QTest::newRow("wide digits") << QString::fromUtf8("\uFF11") << "";
}

// Text composed by an input method is typed text too.
void TNumberEditTest::inputMethodCommits() {
    QFETCH(QString, commit);
    QFETCH(QString, shown);

    QInputMethodEvent event;
    event.setCommitString(commit);
    QApplication::sendEvent(FEdit, &event);
    QCOMPARE(FEdit->text(), shown);
}

void TNumberEditTest::otherChanges_data() {
    QTest::addColumn<bool>("padNumber");
    QTest::addColumn<TSource>("source");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("program, padded") << true << TSource::Program << "5"
                                     << "0005";
    QTest::newRow("program, not padded") << false << TSource::Program << "5"
                                         << "5";
    // A change that comes while a key is down is treated like typing, so the zeros are held back
    // even though the program made it.
    QTest::newRow("program while a key is held") << true << TSource::ProgramWhileKeyHeld << "5"
                                                 << "5";
    QTest::newRow("pasted digits, padded") << true << TSource::Paste << "12"
                                           << "0012";
    QTest::newRow("pasted text is not filtered") << false << TSource::Paste << "1a"
                                                 << "1a";
    // Text that is no number counts as zero once padding applies, so 1a is replaced by four zeros.
    QTest::newRow("pasted text, no number, padded") << true << TSource::Paste << "1a"
                                                    << "0000";
    QTest::newRow("number property, padded") << true << TSource::NumberProperty << "42"
                                             << "0042";
    QTest::newRow("number property, not padded") << false << TSource::NumberProperty << "42"
                                                 << "42";
    // The limit holds for typing only: what the program sets stays whole.
    QTest::newRow("program, longer than the limit") << true << TSource::Program << "12345"
                                                    << "12345";
    // The width counts digits without the sign: -7 becomes a minus and four digits, five
    // characters in all.
    QTest::newRow("program, negative, padded behind its sign") << true << TSource::Program << "-7"
                                                               << "-0007";
    QTest::newRow("number property, longer than the limit")
        << false << TSource::NumberProperty << "12345"
        << "12345";
}

void TNumberEditTest::otherChanges() {
    QFETCH(bool, padNumber);
    QFETCH(TSource, source);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    FEdit->SetTypingLimit(4);
    FEdit->SetPadNumber(padNumber);
    switch (source) {
    case TSource::Program:
        FEdit->setText(text);
        break;
    case TSource::ProgramWhileKeyHeld:
        // Shift produces no text of its own, so the key is held without altering the box.
        QTest::keyPress(FEdit, Qt::Key_Shift);
        FEdit->setText(text);
        // Checked here with the key down and again after the switch, so releasing the key must not
        // start the padding either.
        QCOMPARE(FEdit->text(), shown);
        QTest::keyRelease(FEdit, Qt::Key_Shift);
        break;
    case TSource::Paste:
        QApplication::clipboard()->setText(text);
        // With padding on, the box already holds 0000; selecting it makes the paste replace the
        // zeros instead of joining them.
        FEdit->selectAll();
        FEdit->paste();
        break;
    case TSource::NumberProperty:
        FEdit->SetNumber(text.toInt());
        break;
    }
    QCOMPARE(FEdit->text(), shown);
}

void TNumberEditTest::changeEventComesBeforePadding() {
    FEdit->SetTypingLimit(3);
    FEdit->SetPadNumber(true);
    QStringList seen;
    // Connected after padding is switched on, so the change that fills the empty box with zeros is
    // not recorded. Both expected entries have to arrive before setText returns.
    connect(FEdit, &TNumberEdit::Change, this, [&] { seen.append(FEdit->text()); });
    FEdit->setText(QStringLiteral("5"));
    // The replacement raises one more change, and no further one.
    QCOMPARE(seen, QStringList({"5", "005"}));
}

void TNumberEditTest::switchingPadNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("padNumber");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("number");

    QTest::newRow("on pads") << "7" << true << "0007" << 7;
    // Padding is already off in a fresh control, so the rows that switch it off call the setter
    // with an unchanged value. It must still rewrite the text; an early return for equal values
    // would leave 0007 standing.
    QTest::newRow("off drops zeros") << "0007" << false << "7" << 7;
    QTest::newRow("empty reads -1, on shows zeros") << "" << true << "0000" << 0;
    // Rewriting goes through the number, and text without one becomes 0. Number() then reads 0
    // where unreadable text would give -1.
    QTest::newRow("no number, off shows 0") << "x1" << false << "0" << 0;
    QTest::newRow("zero, off") << "0000" << false << "0" << 0;
}

void TNumberEditTest::switchingPadNumber() {
    QFETCH(QString, text);
    QFETCH(bool, padNumber);
    QFETCH(QString, shown);
    QFETCH(int, number);

    // The text arrives unpadded, so that the switch is what changes it.
    FEdit->SetTypingLimit(4);
    FEdit->setText(text);
    QCOMPARE(FEdit->text(), text);
    if (text.isEmpty()) QCOMPARE(FEdit->Number(), -1);
    FEdit->SetPadNumber(padNumber);
    QCOMPARE(FEdit->PadNumber(), padNumber);
    QCOMPARE(FEdit->text(), shown);
    QCOMPARE(FEdit->Number(), number);
}

void TNumberEditTest::numberReadsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");

    QTest::newRow("plain") << "42" << 42;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("no number") << "4 2" << -1;
    QTest::newRow("largest") << "2147483647" << 2147483647;
    // One more than the largest 32-bit int, 2147483647, is reported as no number rather than
    // wrapped round to a negative one.
    QTest::newRow("beyond 32 bits") << "2147483648" << -1;
    QTest::newRow("negative") << "-5" << -5;
    // A leading $ marks hexadecimal: 1F is 1 * 16 + 15 = 31.
    QTest::newRow("hexadecimal") << "$1F" << 31;
}

void TNumberEditTest::numberReadsText() {
    QFETCH(QString, text);
    QFETCH(int, number);

    FEdit->setText(text);
    QCOMPARE(FEdit->Number(), number);
}

void TNumberEditTest::alignAtRunTime_data() {
    QTest::addColumn<TNumberEditAlign>("from");
    QTest::addColumn<TNumberEditAlign>("to");
    QTest::addColumn<Qt::Alignment>("horizontal");

    QTest::newRow("right to left")
        << TNumberEditAlign::neRight << TNumberEditAlign::neLeft << Qt::Alignment(Qt::AlignLeft);
    // Starting from left makes the first SetAlign a real change too, since a fresh control is
    // right-aligned.
    QTest::newRow("left to right")
        << TNumberEditAlign::neLeft << TNumberEditAlign::neRight << Qt::Alignment(Qt::AlignRight);
}

void TNumberEditTest::alignAtRunTime() {
    QFETCH(TNumberEditAlign, from);
    QFETCH(TNumberEditAlign, to);
    QFETCH(Qt::Alignment, horizontal);

    FEdit->SetTypingLimit(4);
    FEdit->SetPadNumber(true);
    FEdit->SetAlign(from);
    FEdit->setText(QStringLiteral("0042"));
    // The spy starts after the setup, so it counts only changes raised by switching the alignment,
    // and there must be none.
    QSignalSpy changes(FEdit, &TNumberEdit::Change);

    FEdit->SetAlign(to);
    QCOMPARE(FEdit->Align(), to);
    QCOMPARE(FEdit->alignment() & Qt::AlignHorizontal_Mask, horizontal);
    QCOMPARE(FEdit->text(), QStringLiteral("0042"));
    QCOMPARE(changes.count(), 0);

    // Still digits only, and still padded after the change of look.
    QTest::keyClick(FEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(FEdit, QStringLiteral("9z"));
    QCOMPARE(FEdit->text(), QStringLiteral("9"));
    QTest::keyClick(FEdit, Qt::Key_Tab);
    QCOMPARE(FEdit->text(), QStringLiteral("0009"));
}

// The typing limit is the control's own: the line edit's limit, as code that
// holds the control as a QLineEdit or reads the property sees it, stays
// Qt's, so it neither claims the typing limit nor cuts what the program sets.
void TNumberEditTest::typingLimitIsNotTheLineEditLimit() {
    FEdit->SetTypingLimit(4);
    QLineEdit* asLineEdit = FEdit;
    // Taken from a fresh line edit, so the test does not depend on a fixed number for Qt's
    // default.
    const int qtDefault = QLineEdit().maxLength();
    QCOMPARE(FEdit->TypingLimit(), 4);
    // Asked through both types, because a maxLength declared in the derived class would hide Qt's
    // and could give another answer.
    QCOMPARE(FEdit->maxLength(), asLineEdit->maxLength());
    QCOMPARE(asLineEdit->maxLength(), qtDefault);
    QCOMPARE(FEdit->property("maxLength").toInt(), qtDefault);

    asLineEdit->setText(QStringLiteral("123456"));
    QCOMPARE(FEdit->text(), QStringLiteral("123456"));
    QCOMPARE(FEdit->Number(), 123456);

    QTest::keyClick(FEdit, Qt::Key_A, Qt::ControlModifier);
    // The same box that has just kept six digits from the program takes only the first four of six
    // typed ones.
    QTest::keyClicks(FEdit, QStringLiteral("987654"));
    QCOMPARE(FEdit->text(), QStringLiteral("9876"));
}

// Supplies a main that creates the QApplication the widgets need and runs the tests. The moc
// output is included below because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TNumberEditTest)
#include "tst_numberedit.moc"
