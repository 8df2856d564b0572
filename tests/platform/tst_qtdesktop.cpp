/*
 * Checks the desktop services built on Qt Widgets, from message boxes and file dialogs to system
 * colours and finding a text editor. Message, file and colour dialogs are built by Make functions
 * and inspected without being run, as a modal one would wait for a user; what a click means is
 * tested apart through AnswerOf. One plain dialog is really run, and a timer ends it. The palette
 * test changes application-wide state and has to put it back.
 */
#include "platform/QtDesktop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace karbules;

// These enums travel through the data tables. The macro has to stand at global scope, hence the
// qualified names.
Q_DECLARE_METATYPE(karbules::TMsgIcon)
Q_DECLARE_METATYPE(karbules::TMsgButtons)
Q_DECLARE_METATYPE(karbules::TMsgAnswer)
Q_DECLARE_METATYPE(karbules::TSystemColor)

namespace {

// Writes a tiny script and gives it exactly these permissions, or returns false when the file
// cannot be opened or changed. The tests look only at whether it may be executed and never run it.
bool MakeProgram(const QString& path, QFile::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("#!/bin/sh\n");
    file.close();
    // Set explicitly after writing, so the result does not depend on the umask under which the
    // file was created.
    return file.setPermissions(permissions);
}

} // namespace

class TestQtDesktop : public QObject {
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void answers_data();
    void answers();
    void openDialog();
    void saveDialog_data();
    void saveDialog();
    void colorDialogIsSolid();
    void customColors_data();
    void customColors();
    void urls_data();
    void urls();
    void openUrlRefusesEmpty();
    void textEditor_data();
    void textEditor();
    void systemColors_data();
    void systemColors();
    void runDialogGivesItsResult_data();
    void runDialogGivesItsResult();
    void windowsStayOnTopAndPlaceThemselvesOffWayland();
};

void TestQtDesktop::messageBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TMsgIcon>("icon");
    QTest::addColumn<TMsgButtons>("buttons");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("qtIcon");
    QTest::addColumn<int>("qtButtons");

    const int ok = QMessageBox::Ok;
    // Standard buttons are flags. The whole combination is compared as one number, so a button too
    // many fails as well as a missing one.
    const int yesNo = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("warning with CR breaks")
        << "The file\r/k/art\rdon't appear to be a karbule file" << TMsgIcon::Warning
        << TMsgButtons::Ok << "The file\n/k/art\ndon't appear to be a karbule file"
        << int(QMessageBox::Warning) << ok;
    // Turning each CR into a line feed of its own would leave an empty line between "one" and
    // "two"; the pair has to count as a single break.
    QTest::newRow("CR LF is one break") << "one\r\ntwo" << TMsgIcon::Information << TMsgButtons::Ok
                                        << "one\ntwo" << int(QMessageBox::Information) << ok;
    // The two blanks in a row must come through as they stand, since only line breaks are changed.
    QTest::newRow("error") << "Error opening  /x/Readme.txt" << TMsgIcon::Error << TMsgButtons::Ok
                           << "Error opening  /x/Readme.txt" << int(QMessageBox::Critical) << ok;
    QTest::newRow("question") << "Reset?" << TMsgIcon::Question << TMsgButtons::YesNo << "Reset?"
                              << int(QMessageBox::Question) << yesNo;
}

void TestQtDesktop::messageBox() {
    QFETCH(QString, text);
    QFETCH(TMsgIcon, icon);
    QFETCH(TMsgButtons, buttons);
    QFETCH(QString, shown);
    QFETCH(int, qtIcon);
    QFETCH(int, qtButtons);
    QWidget owner;

    const auto box = MakeMessageBox(&owner, QStringLiteral("Warning"), text, icon, buttons);
    QCOMPARE(box->parentWidget(), &owner);
    QCOMPARE(box->windowTitle(), QStringLiteral("Warning"));
    QCOMPARE(box->text(), shown);
    // Left to guess the format, Qt would show a message that looks like markup as rich text; a
    // file name with angle brackets in it could then vanish from the box.
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(int(box->icon()), qtIcon);
    QCOMPARE(int(box->standardButtons()), qtButtons);
}

void TestQtDesktop::answers_data() {
    QTest::addColumn<int>("clicked");
    QTest::addColumn<TMsgButtons>("buttons");
    QTest::addColumn<TMsgAnswer>("answer");

    QTest::newRow("ok") << int(QMessageBox::Ok) << TMsgButtons::Ok << TMsgAnswer::Ok;
    // NoButton stands for a box closed without a click. With a lone OK button the answer is still
    // Ok, but for a question the last row takes it as No, so closing never agrees to anything.
    QTest::newRow("ok box closed")
        << int(QMessageBox::NoButton) << TMsgButtons::Ok << TMsgAnswer::Ok;
    QTest::newRow("yes") << int(QMessageBox::Yes) << TMsgButtons::YesNo << TMsgAnswer::Yes;
    QTest::newRow("no") << int(QMessageBox::No) << TMsgButtons::YesNo << TMsgAnswer::No;
    QTest::newRow("question closed is no")
        << int(QMessageBox::NoButton) << TMsgButtons::YesNo << TMsgAnswer::No;
}

void TestQtDesktop::answers() {
    QFETCH(int, clicked);
    QFETCH(TMsgButtons, buttons);
    QFETCH(TMsgAnswer, answer);
    QCOMPARE(AnswerOf(QMessageBox::StandardButton(clicked), buttons), answer);
}

void TestQtDesktop::openDialog() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TOpenDialogRequest request;
    request.Title = QStringLiteral("Select files");
    // The filter uses the stored form with bars. The expected list below shows it translated, with
    // *.* turned into *.
    request.Filter = QStringLiteral("Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*");
    request.InitialFolder = dir.path();

    const auto dialog = MakeOpenDialog(nullptr, request);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select files"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
    // ExistingFiles lets the user pick several files at once, but only ones that exist.
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    QCOMPARE(dialog->nameFilters(), (QStringList{QStringLiteral("Karbule index files (*.ndx)"),
                                                 QStringLiteral("All files (*)")}));
    // The temporary folder may be reached through a symbolic link, so both sides are resolved
    // before they are compared.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
}

void TestQtDesktop::saveDialog_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("ownTitle");

    QTest::newRow("no title: the dialog's own") << QString() << false;
    QTest::newRow("given title") << QStringLiteral("Save karbule") << true;
}

void TestQtDesktop::saveDialog() {
    QFETCH(QString, title);
    QFETCH(bool, ownTitle);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TSaveDialogRequest request;
    request.Title = title;
    request.Filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
    request.FileName = dir.filePath(QStringLiteral("last.txt"));
    request.InitialFolder = dir.path();

    const auto dialog = MakeSaveDialog(nullptr, request);
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // With this option unset the dialog itself asks before it replaces an existing file.
    QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
    // A name typed without an extension gets this one, so "notes" is saved as "notes.txt".
    QCOMPARE(dialog->defaultSuffix(), QStringLiteral("txt"));
    QCOMPARE(dialog->nameFilters().first(), QStringLiteral("Text files (*.txt)"));
    // value(0) gives an empty string when nothing is selected, which fails the comparison instead
    // of reading past the end of the list.
    QCOMPARE(dialog->selectedFiles().value(0), request.FileName);
    // The dialog's own title depends on Qt and the language, so without a given title the test
    // asks only that there is one.
    if (ownTitle)
        QCOMPARE(dialog->windowTitle(), title);
    else
        QVERIFY(!dialog->windowTitle().isEmpty());
}

void TestQtDesktop::colorDialogIsSolid() {
    const auto dialog = MakeColorDialog(nullptr, QColor(10, 20, 30));
    // Without the alpha channel the user can pick only opaque colours. The next check makes sure
    // that the dialog keeps the buttons that end it.
    QVERIFY(!dialog->testOption(QColorDialog::ShowAlphaChannel));
    QVERIFY(!dialog->testOption(QColorDialog::NoButtons));
    QCOMPARE(dialog->currentColor(), QColor(10, 20, 30));
}

void TestQtDesktop::customColors_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("kept");

    // There are 16 slots, numbered 0 to 15. The rows test both ends and the first number outside
    // on each side, -1 and 16.
    QTest::newRow("first slot") << 0 << true;
    QTest::newRow("last slot") << 15 << true;
    QTest::newRow("below the slots") << -1 << false;
    QTest::newRow("beyond the slots") << 16 << false;
}

void TestQtDesktop::customColors() {
    QFETCH(int, index);
    QFETCH(bool, kept);
    TQtDesktop desktop;
    const QColor color(0x12, 0x34, 0x56);

    // For a number outside the slots the call must do nothing, and reading the same number gives
    // an invalid colour.
    desktop.SetCustomColor(index, color);
    if (kept)
        QCOMPARE(desktop.CustomColor(index), color);
    else
        QVERIFY(!desktop.CustomColor(index).isValid());
}

void TestQtDesktop::urls_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("expected");

    QTest::newRow("mail") << "mailto:karbules@example.org"
                          << QUrl(QStringLiteral("mailto:karbules@example.org"));
    QTest::newRow("web") << "https://example.org/karbules"
                         << QUrl(QStringLiteral("https://example.org/karbules"));
    // QUrl puts scheme and host into small letters, so the address compares equal to its
    // lower-case form.
    QTest::newRow("web in capitals")
        << "HTTP://EXAMPLE.ORG/" << QUrl(QStringLiteral("http://example.org/"));
    // Parsed as a web address, the text from the hash on would become a fragment and the file
    // would not be found. As a local file the whole string stays the path.
    QTest::newRow("path with blank and hash")
        << "/home/me/my notes#1.txt"
        << QUrl::fromLocalFile(QStringLiteral("/home/me/my notes#1.txt"));
    // What stands before the colon holds slashes and so is no scheme.
    QTest::newRow("path with colon stays a path")
        << "/home/me/a:b.txt" << QUrl::fromLocalFile(QStringLiteral("/home/me/a:b.txt"));
    // The expected path is worked out while the table is built, so the current folder must stay
    // the same until the row runs.
    QTest::newRow("relative path from the current folder")
        << "Favorites.txt"
        << QUrl::fromLocalFile(QDir::current().absoluteFilePath(QStringLiteral("Favorites.txt")));
}

void TestQtDesktop::urls() {
    QFETCH(QString, target);
    QFETCH(QUrl, expected);
    QCOMPARE(UrlToOpen(target), expected);
}

void TestQtDesktop::openUrlRefusesEmpty() {
    TQtDesktop desktop;
    // This is the real desktop, not a scripted one, so only a target that must be refused is used;
    // a good one could start a program on the tester's machine.
    QVERIFY(!desktop.OpenUrl(QString()));
}

void TestQtDesktop::textEditor_data() {
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("notExecutable");
    QTest::addColumn<QString>("found");

    // The order in TextEditorCandidates decides, not the order of installation: gedit is named
    // second in this row and still wins.
    QTest::newRow("first of the list wins")
        << QStringList{"leafpad", "gedit"} << QStringList() << "gedit";
    QTest::newRow("a later one when the first is missing")
        << QStringList{"pluma"} << QStringList() << "pluma";
    QTest::newRow("a file that cannot run is skipped")
        << QStringList{"mousepad"} << QStringList{"gedit"} << "mousepad";
    QTest::newRow("none") << QStringList() << QStringList{"kate"} << QString();
}

void TestQtDesktop::textEditor() {
    QFETCH(QStringList, installed);
    QFETCH(QStringList, notExecutable);
    QFETCH(QString, found);
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const auto runnable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    for (const QString& name : installed)
        QVERIFY(MakeProgram(bin.filePath(name), runnable));
    // These files exist but lack the execute right, so a search that asked only whether a file
    // exists would stop at them.
    for (const QString& name : notExecutable)
        QVERIFY(MakeProgram(bin.filePath(name), QFile::ReadOwner | QFile::WriteOwner));

    // The search is limited to the temporary folder, so editors installed on the machine cannot
    // change the result.
    const QString program = FindTextEditor(TextEditorCandidates(), {bin.path()});
    QCOMPARE(program, found.isEmpty() ? QString() : bin.filePath(found));
}

void TestQtDesktop::systemColors_data() {
    QTest::addColumn<TSystemColor>("which");
    QTest::addColumn<int>("role");

    QTest::newRow("window") << TSystemColor::Window << int(QPalette::Base);
    QTest::newRow("window text") << TSystemColor::WindowText << int(QPalette::Text);
    QTest::newRow("button face") << TSystemColor::BtnFace << int(QPalette::Button);
    QTest::newRow("button text") << TSystemColor::BtnText << int(QPalette::ButtonText);
    QTest::newRow("highlight") << TSystemColor::Highlight << int(QPalette::Highlight);
    QTest::newRow("highlight text")
        << TSystemColor::HighlightText << int(QPalette::HighlightedText);
    // QPalette has no roles for window captions, so the highlight pair serves for them too.
    QTest::newRow("active caption") << TSystemColor::ActiveCaption << int(QPalette::Highlight);
    QTest::newRow("caption text") << TSystemColor::CaptionText << int(QPalette::HighlightedText);
    QTest::newRow("application workspace") << TSystemColor::AppWorkspace << int(QPalette::Dark);
}

void TestQtDesktop::systemColors() {
    QFETCH(TSystemColor, which);
    QFETCH(int, role);
    // Every role a colour of its own, so that a wrong role cannot pass.
    const QPalette saved = QApplication::palette();
    QPalette palette;
    // Role 1 gets (9, 246, 100), role 2 gets (18, 237, 100) and so on. The channels stay within 0
    // to 255 up to role 28.
    for (int r = 0; r < QPalette::NColorRoles; ++r)
        palette.setColor(QPalette::ColorRole(r), QColor(r * 9, 255 - r * 9, 100));
    QApplication::setPalette(palette);
    const QColor expected = palette.color(QPalette::Active, QPalette::ColorRole(role));
    TQtDesktop desktop;
    const QColor actual = desktop.SystemColor(which);
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // the later tests would run with these colours.
    QApplication::setPalette(saved);
    QCOMPARE(actual, expected);
}

void TestQtDesktop::runDialogGivesItsResult_data() {
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("rejected") << false;
}

// The dialog runs modally until it ends itself, and its result comes back.
void TestQtDesktop::runDialogGivesItsResult() {
    QFETCH(bool, accept);
    QDialog dialog;
    bool ranModally = false;
    // A timer of 0 ms fires as soon as an event loop runs, which here is the one inside RunDialog.
    // The captured locals are still alive then, as RunDialog has not returned.
    QTimer::singleShot(0, &dialog, [&] {
        // Has to be asked from inside the loop; once RunDialog returns, the dialog is no longer
        // the active modal widget.
        ranModally = QApplication::activeModalWidget() == &dialog;
        accept ? dialog.accept() : dialog.reject();
    });
    TQtDesktop desktop;
    QCOMPARE(desktop.RunDialog(dialog), accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QVERIFY(ranModally);
}

// Only Wayland keeps a program from stacking and placing its own windows.
void TestQtDesktop::windowsStayOnTopAndPlaceThemselvesOffWayland() {
    // The answers below hold only off Wayland, so on Wayland the test stops here with a failure
    // that names the reason.
    QVERIFY(!QGuiApplication::platformName().startsWith(QLatin1String("wayland")));
    TQtDesktop desktop;
    QVERIFY(desktop.CanStayOnTop());
    QVERIFY(desktop.CanPlaceWindows());
    QVERIFY(desktop.CanRestoreWindows());
}

QTEST_MAIN(TestQtDesktop)
#include "tst_qtdesktop.moc"
