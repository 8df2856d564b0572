/*
 * Checks a read-only text viewer dialog and the call that opens a file in it modally. Most tests
 * build a parentless viewer and look up its controls by object name; those that need text first
 * write a file into a temporary folder and load it. The last two tests go through ShowTextFile
 * with an owner window and a scripted desktop, which records message boxes so that a test can
 * compare them afterwards. Each function ending in _data supplies the rows for the test of the
 * same name.
 */
#include "ModalProbe.h"
#include "platform/ScriptedDesktop.h"
#include "ui/ShowText.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

using karbules::TMsgAnswer;
using karbules::TMsgButtons;
using karbules::TMsgIcon;
using karbules::TScriptedDesktop;

namespace {

// A short write counts as failure. The QFile closes on return, which flushes its buffer, so the
// path can be loaded at once.
bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QPlainTextEdit* Text(QWidget& viewer) {
    return viewer.findChild<QPlainTextEdit*>(QStringLiteral("mmText"));
}

// Qt reports a focus widget only while one of the program's windows is active, so tests that
// compare focusWidget() must come through here first. A failed QVERIFY leaves only this helper,
// not the test that called it.
void ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Notes, at each message box, whether a viewer was still alive under owner.
class TViewerWatchingDesktop : public TScriptedDesktop {
public:
    explicit TViewerWatchingDesktop(QWidget& owner) : owner_(owner) {}
    TMsgAnswer MessageBox(QWidget* owner, const QString& caption, const QString& text,
                          TMsgIcon icon, TMsgButtons buttons) override {
        // Counted before the base class handles the call, so the number describes the moment the
        // box was asked for. The search goes through all descendants of the owner; a viewer
        // without that parent would not be counted.
        ViewersAtBox.append(int(owner_.findChildren<TfShowText*>().size()));
        return TScriptedDesktop::MessageBox(owner, caption, text, icon, buttons);
    }
    // One entry per message box, in call order.
    QList<int> ViewersAtBox;

private:
    // Held by reference, so the owner has to outlive this desktop.
    QWidget& owner_;
};

} // namespace

class TestShowText : public QObject {
    Q_OBJECT

private slots:
    void layout();
    void loads_data();
    void loads();
    void longLinesWrap();
    void keysMoveThroughTheText();
    void textSize();
    void closingKeys_data();
    void closingKeys();
    void showsFileModally();
    void unopenableFile_data();
    void unopenableFile();
};

void TestShowText::layout() {
    TfShowText viewer(nullptr);
    QCOMPARE(viewer.size(), QSize(567, 418));
    // Equal limits mean the user cannot resize the dialog, which is why fixed coordinates can be
    // compared below.
    QCOMPARE(viewer.minimumSize(), viewer.maximumSize());

    auto* mmText = Text(viewer);
    QCOMPARE(mmText->geometry(), QRect(10, 10, 548, 366));
    QVERIFY(mmText->isReadOnly());
    QCOMPARE(mmText->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(mmText->font().pixelSize(), 12);
    QCOMPARE(mmText->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(mmText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(mmText->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    auto* btnClose = viewer.findChild<QPushButton*>(QStringLiteral("btnClose"));
    QCOMPARE(btnClose->text(), QStringLiteral("Close"));
    // Centred across the window: (567 - 75) / 2 = 246.
    QCOMPARE(btnClose->geometry(), QRect(246, 385, 75, 25));
    QVERIFY(btnClose->isDefault());

    ShowActive(viewer);
    // The text has the focus at first, not the default button, so the movement keys reach it
    // straight away.
    QCOMPARE(QApplication::focusWidget(), mmText);
}

void TestShowText::loads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    // The line end that closes the last line adds no empty line after it.
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << "one\ntwo";
    QTest::newRow("lone CR and lone LF") << QByteArray("one\rtwo\nthree") << "one\ntwo\nthree";
    // Three line ends in a row leave two empty lines between a and b.
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\r\nb") << "a\n\n\nb";
    // The length is given because a QByteArray built from a plain literal would stop at the zero
    // byte: 5 + 4 + 1 + 7 = 17.
    QTest::newRow("a zero byte ends the text")
        << QByteArray("seen\nalso\0hidden\n", 17) << "seen\nalso";
    // An empty file is no failure: LoadFile must still return true.
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9") << QString::fromUtf8("café");
    // A lone E9 byte opens a longer UTF-8 sequence that never follows, so the bytes are not valid
    // UTF-8 and are read one character each.
    QTest::newRow("not UTF-8 is Latin-1") << QByteArray("caf\xe9") << QString::fromUtf8("café");
}

void TestShowText::loads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Readme.txt"));
    QVERIFY(WriteAll(path, bytes));

    TfShowText viewer(nullptr);
    QVERIFY(viewer.LoadFile(path));
    QCOMPARE(Text(viewer)->toPlainText(), shown);
}

void TestShowText::longLinesWrap() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Readme.txt"));
    // 200 times five characters make a line of 1000, far wider than the 548-pixel text box.
    const QByteArray longLine = QByteArray("word ").repeated(200);
    QVERIFY(WriteAll(path, "short\r\n" + longLine + "\r\n"));

    TfShowText viewer(nullptr);
    QVERIFY(viewer.LoadFile(path));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    auto* mmText = Text(viewer);
    // A block is one line of the file; wrapping adds layout lines inside the block and leaves the
    // block numbers alone.
    const QTextBlock shortBlock = mmText->document()->findBlockByNumber(0);
    const QTextBlock longBlock = mmText->document()->findBlockByNumber(1);
    QCOMPARE(shortBlock.layout()->lineCount(), 1);
    QVERIFY(longBlock.layout()->lineCount() > 1);
    for (int i = 0; i < longBlock.layout()->lineCount(); ++i)
        QVERIFY(longBlock.layout()->lineAt(i).naturalTextWidth() <= mmText->viewport()->width());
    // The horizontal bar is hidden by policy, so its range is what tells whether any text lies out
    // of reach to the side.
    QCOMPARE(mmText->horizontalScrollBar()->maximum(), 0);
}

void TestShowText::keysMoveThroughTheText() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Readme.txt"));
    QVERIFY(WriteAll(path, QByteArray("line\r\n").repeated(300) + "last"));
    TfShowText viewer(nullptr);
    QVERIFY(viewer.LoadFile(path));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    auto* mmText = Text(viewer);
    mmText->setFocus();
    QTest::keyClick(mmText, Qt::Key_End, Qt::ControlModifier);
    // characterCount() includes the document's closing paragraph mark, so the last caret position
    // is one less: 300 * 5 + 4 = 1504 of 1505.
    QCOMPARE(mmText->textCursor().position(), mmText->document()->characterCount() - 1);
    QVERIFY(mmText->verticalScrollBar()->value() > 0);
    QVERIFY(mmText->isReadOnly());
    QTest::keyClick(mmText, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(mmText->textCursor().position(), 0);
}

// The viewer's text is a pixel larger than the karbule's at every size,
// and Ctrl+minus or Ctrl+wheel change it like in the main window.
void TestShowText::textSize() {
    TfShowText viewer(nullptr);
    auto* mmText = Text(viewer);
    QCOMPARE(viewer.TextSize(), 11);
    QCOMPARE(mmText->font().pixelSize(), 12);
    viewer.SetTextSize(20);
    QCOMPARE(mmText->font().pixelSize(), 21);
    QTest::keyClick(mmText, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(viewer.TextSize(), 19);
    // 120 is one wheel notch, in eighths of a degree. It undoes the Ctrl+minus above: 20 to 19,
    // then back to 20, with the font at 21.
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(mmText->viewport(), &up);
    QCOMPARE(viewer.TextSize(), 20);
    QCOMPARE(mmText->font().pixelSize(), 21);
}

void TestShowText::closingKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");

    for (const char* focus : {"mmText", "btnClose"}) {
        // The focus name serves both as part of the row's name and as the object name the test
        // searches for.
        QTest::addRow("Enter in %s", focus) << int(Qt::Key_Return) << focus;
        QTest::addRow("keypad Enter in %s", focus) << int(Qt::Key_Enter) << focus;
        QTest::addRow("Esc in %s", focus) << int(Qt::Key_Escape) << focus;
    }
}

void TestShowText::closingKeys() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    TfShowText viewer(nullptr);
    ShowActive(viewer);
    auto* target = viewer.findChild<QWidget*>(focus);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!viewer.isVisible());
    // Esc must accept too, although a plain QDialog rejects on it.
    QCOMPARE(viewer.result(), int(QDialog::Accepted));
}

void TestShowText::showsFileModally() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Readme.txt"));
    QVERIFY(WriteAll(path, "Karbules\r\nread me\r\n"));
    QWidget owner;
    // Set so that the end of the test can tell whether showing the viewer disturbed the owner's
    // flag.
    owner.setWindowFlag(Qt::WindowStaysOnTopHint);
    owner.show();
    TScriptedDesktop desktop;
    // Becomes null when the viewer is destroyed, which is how its release is noticed.
    QPointer<TfShowText> seen;
    QString seenTitle;
    QString seenText;
    QWidget* seenParent = nullptr;
    bool seenModal = false;
    // Closes the viewer from its text, once it stands.
    WhenModalShows(owner, seen, [&](TfShowText& viewer) {
        seenTitle = viewer.windowTitle();
        seenText = Text(viewer)->toPlainText();
        seenParent = viewer.parentWidget();
        seenModal = viewer.isModal() && viewer.isVisible();
        QTest::keyClick(Text(viewer), Qt::Key_Return);
    });

    // Returns only after the viewer has closed, so the closing callback has to be in place
    // beforehand; it fills the variables compared below.
    ShowTextFile(&owner, desktop, QStringLiteral("Readme"), path);
    QCOMPARE(seenTitle, QStringLiteral("Readme"));
    QCOMPARE(seenText, QStringLiteral("Karbules\nread me"));
    QCOMPARE(seenParent, &owner);
    QVERIFY(seenModal);
    QVERIFY(seen.isNull()); // released before ShowTextFile returned
    QVERIFY(desktop.Calls.isEmpty());
    QVERIFY(owner.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// Each row: what stands at the path, and the reason the box gives after it.
// A FIFO nobody writes to is refused at once, not waited on.
void TestShowText::unopenableFile_data() {
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("reason");

    // Taken from the C library at run time, so the expected wording matches the system the test
    // runs on.
    const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
    QTest::newRow("no such file") << "Readme.txt" << missing;
    QTest::newRow("no such folder") << "gone/Readme.txt" << missing;
    QTest::newRow("a folder of that name") << "folder"
                                           << "it is a folder";
    QTest::newRow("blanks in the path") << "my programs/Readme.txt" << missing;
    QTest::newRow("a FIFO") << "fifo"
                            << "not a regular file";
    // The link is judged by what it leads to; reading /dev/zero would never come to an end.
    QTest::newRow("a link to an endless device") << "zero"
                                                 << "not a regular file";
}

void TestShowText::unopenableFile() {
    QFETCH(QString, relativePath);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Every row gets the same folder contents, and only the path asked for differs. The folder
    // with a blank in its name exists but holds no Readme.txt.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("folder")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("my programs")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0600),
             0);
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath(QStringLiteral("zero"))));
    const QString path = dir.filePath(relativePath);
    QWidget owner;
    owner.setWindowFlag(Qt::WindowStaysOnTopHint);
    TViewerWatchingDesktop desktop(owner);

    ShowTextFile(&owner, desktop, QStringLiteral("Readme"), path);
    QCOMPARE(desktop.Calls.size(), 1);
    const auto& box = desktop.Calls.first();
    QCOMPARE(box.Kind, QStringLiteral("MessageBox"));
    QCOMPARE(box.Caption, QStringLiteral("Error"));
    QCOMPARE(box.Text, QStringLiteral("Error opening  ") + path + QStringLiteral(": ") + reason);
    QCOMPARE(box.Icon, TMsgIcon::Error);
    QCOMPARE(box.Buttons, TMsgButtons::Ok);
    QVERIFY(box.OwnerTopmost); // owned by the window that asked
    // Exactly one box, with no viewer under the owner at that moment; the next check covers the
    // time after the return.
    QCOMPARE(desktop.ViewersAtBox, QList<int>{0});
    QVERIFY(owner.findChildren<TfShowText*>().isEmpty());
}

// Creates the QApplication the widgets need and runs the private slots.
QTEST_MAIN(TestShowText)
#include "tst_showtext.moc"
