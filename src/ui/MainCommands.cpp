// The main window's commands on the karbule shown: the next and the
// previous karbule, the favourites, copy and find, and the other windows
// (Options, Readme, About).
#include "AboutEng.h"
#include "ErrorReport.h"
#include "Favorites.h"
#include "FindDialog.h"
#include "FindText.h"
#include "Main.h"
#include "MessageCaptions.h"
#include "Picking.h"
#include "SettingsLocation.h"
#include "ShowTextD3.h"
#include "StaleIndex.h"
#include "TextAreaLines.h"
#include "TextZoom.h"
#include "UsualFunctions.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

using namespace karbules;

namespace {

// How long the first pick's progress waits for the window's first paint.
constexpr int PendingProgressWait = 1000;

const QString NotFoundCaption = QStringLiteral("Not found");

// Repainting of a widget suspended for the life of a scope.
class TUpdatesPause {
public:
    explicit TUpdatesPause(QWidget* widget)
        : FWidget(widget), FWasEnabled(widget->updatesEnabled()) {
        FWidget->setUpdatesEnabled(false);
    }
    ~TUpdatesPause() { FWidget->setUpdatesEnabled(FWasEnabled); }
    TUpdatesPause(const TUpdatesPause&) = delete;
    TUpdatesPause& operator=(const TUpdatesPause&) = delete;

private:
    QWidget* FWidget;
    bool FWasEnabled;
};

} // namespace

void TfMain::mnCopyClick() {
    if (mmKarbule->textCursor().hasSelection()) mmKarbule->copy();
}

void TfMain::mnSelectAllClick() {
    mmKarbule->selectAll();
}

void TfMain::btnMinimizeClick() {
    showMinimized();
}

void TfMain::btnCloseClick() {
    close();
}

void TfMain::mnExitClick() {
    close();
}

// ---------------------------------------------------------------- karbules

void TfMain::ShowRandomKarbule() {
    const std::string iniFileName = PathBytes(FIniFileName);
    // Another copy of the program may have selected files meanwhile.
    ReloadFileListIfChanged(iniFileName);
    if (FFileList.IndexFiles.empty()) {
        FDesktop.MessageBox(this, QString::fromUtf8(NoKarbuleFilesCaption),
                            QString::fromUtf8(NoKarbuleFilesText), TMsgIcon::Information,
                            TMsgButtons::Ok);
        SetStatus(QString::fromUtf8(NoKarbuleFilesStatus));
        return;
    }
    StorePendingProgress();
    // A pick that fails before the karbule is read changes nothing, here or
    // on disk. Once it is shown, the progress is stored; if that fails, the
    // karbule stays shown and the same one is due next time.
    // Another copy may pick too: the walk is read and stored under the
    // settings lock, stale indexes rebuilt on the way, so no karbule is
    // shown twice and no change is undone.
    auto lock = std::make_unique<TSettingsLock>(iniFileName);
    ReloadFileListIfChanged(iniFileName);
    RefreshStaleIndexes(FFileList);
    const TPickResult pick = PickKarbule(iniFileName, FFileList, FSettings.Pondered, FRandom);
    const TShownLines lines = DecodeLines(pick.Lines);
    {
        TUpdatesPause pause(mmKarbule);
        FPreviousLines = ShownLines();
        ShowLines(lines);
        SetStatus(PathText(pick.Status));
    }
    // The karbule is painted before its progress goes to disk, so that the
    // key is answered without waiting for the disk; before the window's
    // first paint the progress waits for it.
    if (!isVisible()) {
        FPendingProgress = pick;
        // The lock stays until the progress is saved; a window that is not
        // painted soon (started iconic) saves it anyway, so that other
        // copies are not kept waiting.
        FPendingLock = std::move(lock);
        QTimer::singleShot(PendingProgressWait, this, [this] {
            RunGuarded(this, FDesktop, [this] { StorePendingProgress(); });
        });
        return;
    }
    mmKarbule->viewport()->repaint();
    lblStatus->repaint();
    StoreProgress(iniFileName, pick);
    FSettingsStamp = StampOf(iniFileName);
}

void TfMain::ReloadFileListIfChanged(const std::string& iniFileName) {
    const TFileStamp now = StampOf(iniFileName);
    if (now == FSettingsStamp) return;
    FFileList = LoadFileList(TIniFile(iniFileName), nullptr);
    FSettingsStamp = now;
}

// Saves the progress of the pick made before the first paint, once; every
// command that reads or writes the settings file saves it first.
void TfMain::StorePendingProgress() {
    if (!FPendingProgress) return;
    const auto lock = std::move(FPendingLock); // let go of once saved, or failed
    const TPickResult pick = std::move(*FPendingProgress);
    FPendingProgress.reset();
    const std::string iniFileName = PathBytes(FIniFileName);
    StoreProgress(iniFileName, pick);
    FSettingsStamp = StampOf(iniFileName);
}

void TfMain::mnShowAnotherClick() {
    ShowRandomKarbule();
}

void TfMain::MnShowPreviousClick() {
    TShownLines shown = ShownLines();
    ShowLines(FPreviousLines);
    FPreviousLines = std::move(shown);
    SetStatus(QStringLiteral("Showing previous karbule"));
}

void TfMain::mnResetKarbulesClick() {
    StorePendingProgress();
    const TMsgAnswer answer =
        FDesktop.MessageBox(this, ResetQuestionCaption, QString::fromUtf8(ResetQuestionText),
                            TMsgIcon::Question, TMsgButtons::YesNo);
    if (answer != TMsgAnswer::Yes) return;
    TIniFile ini(PathBytes(FIniFileName));
    ResetKarbules(ini);
}

// ---------------------------------------------------------------- other windows

void TfMain::mnOptionsClick() {
    try {
        if (FOptionsRunner)
            EditOptions(this, FDesktop, FSettings, FOptionsRunner);
        else
            EditOptions(this, FDesktop, FSettings);
    } catch (...) {
        // Failed as well: the colours as they now stand, then the error box.
        ApplyColors();
        throw;
    }
    // Confirmed or not, the colours as they now stand.
    ApplyColors();
}

void TfMain::mnViewReadmeClick() {
    // The viewer opens at the karbule's text size, and a change made there
    // holds here as well.
    int textSize = FTextZoom->Size();
    ShowTextFile(this, FDesktop, QStringLiteral("Readme"),
                 PathText(karbules::ReadmeFilePath(PathBytes(FExecutablePath))), &textSize);
    FTextZoom->SetSize(textSize);
}

void TfMain::mnAboutClick() {
    ShowAboutBox(this, FDesktop);
}

// ---------------------------------------------------------------- favourites

void TfMain::mnAppendKarbuleClick() {
    const std::string file = PathBytes(FFavoritesFile);
    AppendToFavorites(file, EncodeLines(ShownLines()));
    SetStatus(PathText(AppendedToFavoritesText(file)));
}

void TfMain::mnShowFavoritesClick() {
    const std::string file = PathBytes(FFavoritesFile);
    {
        TUpdatesPause pause(mmKarbule);
        FPreviousLines = ShownLines();
        mmKarbule->clear();
    }
    // A file that cannot be read leaves the text area empty; the former
    // text is one "Show previous karbule" away.
    const TShownLines lines = DecodeLines(LoadStringList(file));
    ShowLines(lines);
    SetStatus(PathText(ShowingFavoritesText(file)));
}

void TfMain::mnEditFavoritesClick() {
    // The outcome is not examined: a failed start reports nothing.
    if (HasTxtExtension(PathBytes(FFavoritesFile)))
        FDesktop.OpenUrl(FFavoritesFile);
    else
        FDesktop.StartTextEditor(FFavoritesFile);
    btnMinimize->click();
}

// ---------------------------------------------------------------- find

// The Find dialog is made when first opened, not at the window's start.
TFindDialog* TfMain::FindDialog() {
    if (!dlgFind) {
        dlgFind = new TFindDialog(this);
        ConnectGuarded(dlgFind, &TFindDialog::Find, &TfMain::FindNext);
    }
    return dlgFind;
}

void TfMain::mnFindClick() {
    FindDialog()->show();
    dlgFind->raise();
    dlgFind->activateWindow();
}

void TfMain::mnSearchAgainClick() {
    if (dlgFind && !dlgFind->FindText().isEmpty()) {
        FindNext();
        return;
    }
    if (QAction* find = findChild<QAction*>(QStringLiteral("mnFind"))) find->trigger();
}

void TfMain::FindNext() {
    const QString findText = FindDialog()->FindText();
    const int selectionStart = CrLfOffset(*mmKarbule, mmKarbule->textCursor().selectionStart());
    const std::optional<int> found =
        FindNextOffset(DisplayedTextLines(*mmKarbule), selectionStart, findText);
    if (!found) {
        FDesktop.MessageBox(this, NotFoundCaption, NotFoundText(findText), TMsgIcon::Information,
                            TMsgButtons::Ok);
        return;
    }
    // A match lies within one displayed line, so it never spans a break.
    const int start = TextPosition(*mmKarbule, *found);
    QTextCursor cursor = mmKarbule->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + int(findText.size()), QTextCursor::KeepAnchor);
    mmKarbule->setTextCursor(cursor);
}
