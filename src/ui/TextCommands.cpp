/*
 * Runs the copy, select, find and save commands on the text area. A search turns the selection
 * start into a CR LF offset, looks through the displayed lines from there, and turns the match
 * back into a document position to select. The find dialog and the last chosen file name are kept
 * between commands.
 */
#include "ui/TextCommands.h"

#include "platform/ErrorReport.h"
#include "store/AtomicFile.h"
#include "ui/ByteText.h"
#include "ui/FileFilters.h"
#include "ui/FindDialog.h"
#include "ui/FindText.h"
#include "ui/KarbuleArea.h"
#include "ui/TextAreaLines.h"
#include "ui/TopmostPause.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextCursor>

using namespace karbules;

namespace {

QString NotFoundCaption() {
    return QCoreApplication::translate("TfMain", "Not found");
}

} // namespace

TTextCommands::TTextCommands(QWidget& window, TDesktop& desktop, TKarbuleArea& area,
                             TMainLook& look)
    : FWindow(window), FDesktop(desktop), FArea(area), FLook(look) {}

void TTextCommands::mnCopyClick() {
    QPlainTextEdit& text = FArea.Text();
    if (text.textCursor().hasSelection()) text.copy();
}

void TTextCommands::mnSelectAllClick() {
    FArea.Text().selectAll();
}

TFindDialog* TTextCommands::FindDialog() {
    if (!dlgFind) {
        // The window is the dialog's parent and frees it. The handler below captures this object,
        // which therefore has to be alive whenever the dialog can send Find.
        dlgFind = new TFindDialog(&FWindow);
        // A dialog's signal is a command like a menu item's: in the guard.
        QObject::connect(dlgFind, &TFindDialog::Find, &FWindow,
                         [this] { RunGuarded(&FWindow, FDesktop, [this] { FindNext(); }); });
    }
    return dlgFind;
}

void TTextCommands::mnFindClick() {
    FindDialog()->show();
    dlgFind->raise();
    dlgFind->activateWindow();
}

void TTextCommands::mnSearchAgainClick() {
    // Tests the pointer itself, as calling FindDialog() here would create the dialog just to learn
    // that it has no text yet.
    if (dlgFind && !dlgFind->FindText().isEmpty()) {
        FindNext();
        return;
    }
    mnFindClick();
}

void TTextCommands::FindNext() {
    QPlainTextEdit& text = FArea.Text();
    const QString findText = FindDialog()->FindText();
    const int selectionStart = CrLfOffset(text, text.textCursor().selectionStart());
    const std::optional<int> found =
        FindNextOffset(DisplayedTextLines(text), selectionStart, findText);
    if (!found) {
        FDesktop.MessageBox(&FWindow, NotFoundCaption(), NotFoundText(findText),
                            TMsgIcon::Information, TMsgButtons::Ok);
        return;
    }
    // A match lies within one displayed line, so it never spans a break.
    const int start = TextPosition(text, *found);
    // textCursor() returns a copy, so the selection shows only once it is set back. A match at 10
    // of three characters puts the anchor at 10 and the cursor at 13.
    QTextCursor cursor = text.textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + int(findText.size()), QTextCursor::KeepAnchor);
    text.setTextCursor(cursor);
}

void TTextCommands::mnSaveKarbuleClick() {
    TSaveDialogRequest request;
    request.Filter = TextFilesFilter();
    request.FileName = FSaveFileName;
    // Lives to the end of the function, so the window returns to its layer after a cancel, a save
    // or an exception alike.
    const TTopmostPause topmost(FLook);
    const std::optional<QString> file = FDesktop.SaveFile(&FWindow, request);
    if (!file) return;
    // Remembered before writing, so the next save proposes this name even if the write throws. A
    // cancelled dialog leaves the earlier name.
    FSaveFileName = *file;
    WriteFileAtomically(PathBytes(*file), FArea.ShownBytes(), "Cannot create file");
    FArea.SetStatus(QCoreApplication::translate("TfMain", "Current karbule save to %1").arg(*file));
}
