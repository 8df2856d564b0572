#include "ui/KarbuleCommands.h"

#include "platform/ErrorReport.h"
#include "platform/WaitCursor.h"
#include "text/Translate.h"
#include "ui/AddedReport.h"
#include "ui/ByteText.h"
#include "ui/KarbuleArea.h"
#include "ui/MainUseCases.h"
#include "ui/MessageCaptions.h"
#include "ui/TopmostPause.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

using namespace karbules;

namespace {

// How long the first pick's progress waits for the window's first paint.
constexpr int PendingProgressWait = 1000;

QString SelectFilesTitle() {
    return TKarbuleCommands::tr("Select files");
}
QString KarbuleFilesFilter() {
    return TKarbuleCommands::tr("Karbule files (*.*)|*.*");
}
QString IndexFilesFilter() {
    return TKarbuleCommands::tr("Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*");
}

} // namespace

TKarbuleCommands::TKarbuleCommands(QWidget& window, TDesktop& desktop, TRandom& random,
                                   TMainUseCases& useCases, TKarbuleArea& area, TMainLook& look,
                                   const TSettings& settings)
    : FWindow(window), FDesktop(desktop), FRandom(random), FUseCases(useCases), FArea(area),
      FLook(look), FSettings(settings) {
    FArea.Text().viewport()->installEventFilter(this);
}

void TKarbuleCommands::ShowRandomKarbule() {
    const std::optional<TPickResult> pick = FUseCases.Next(FSettings.Pondered, FRandom);
    if (!pick) {
        FDesktop.MessageBox(&FWindow, QString::fromUtf8(TranslateCore(NoKarbuleFilesCaption)),
                            QString::fromUtf8(TranslateCore(NoKarbuleFilesText)),
                            TMsgIcon::Information, TMsgButtons::Ok);
        FArea.SetStatus(QString::fromUtf8(TranslateCore(NoKarbuleFilesStatus)));
        return;
    }
    try {
        FArea.ShowNew(DecodeLines(pick->Lines), pick->KarbuleFile);
    } catch (...) {
        FUseCases.DropPending();
        throw;
    }
    // The karbule is painted before its walk goes to disk, so that the key
    // is answered without waiting for the disk. Should storing fail, the
    // karbule stays shown and the same one is due next time.
    if (!FWindow.isVisible()) {
        StoreAfterFirstPaint();
        return;
    }
    FArea.PaintNow();
    FUseCases.StorePending();
}

// Before the window's first paint the walk waits for it, the settings lock
// held; a window that is not painted soon (started minimised) stores it
// anyway, so that other copies are not kept waiting.
void TKarbuleCommands::StoreAfterFirstPaint() {
    FAwaitingPaint = true;
    QTimer::singleShot(PendingProgressWait, this, [this] { StorePendingGuarded(); });
}

void TKarbuleCommands::StorePendingGuarded() {
    RunGuarded(&FWindow, FDesktop, [this] { FUseCases.StorePending(); });
}

bool TKarbuleCommands::eventFilter(QObject* watched, QEvent* event) {
    if (FAwaitingPaint && event->type() == QEvent::Paint) {
        FAwaitingPaint = false;
        QTimer::singleShot(0, this, [this] { StorePendingGuarded(); });
    }
    return QObject::eventFilter(watched, event);
}

void TKarbuleCommands::mnShowAnotherClick() {
    ShowRandomKarbule();
}

void TKarbuleCommands::mnShowPreviousClick() {
    FArea.SwapWithPrevious();
    FArea.SetStatus(tr("Showing previous karbule"));
}

void TKarbuleCommands::mnResetKarbulesClick() {
    FUseCases.StorePending();
    const TMsgAnswer answer = FDesktop.MessageBox(
        &FWindow, ResetQuestionCaption(), QString::fromUtf8(TranslateCore(ResetQuestionText)),
        TMsgIcon::Question, TMsgButtons::YesNo);
    if (answer != TMsgAnswer::Yes) return;
    FUseCases.Reset();
}

// The open dialog the file commands share: each sets its own title and
// filter; it starts in the current folder.
std::optional<QStringList> TKarbuleCommands::RunSelectDialog(const QString& title,
                                                             const QString& filter) {
    TOpenDialogRequest request;
    request.Title = title;
    request.Filter = filter;
    return FDesktop.OpenFiles(&FWindow, request);
}

void TKarbuleCommands::mnCreateIndexesClick() {
    const TTopmostPause topmost(FLook);
    const auto files = RunSelectDialog(SelectFilesTitle(), KarbuleFilesFilter());
    if (!files) return;
    const TWaitCursor wait;
    int count = 0;
    FUseCases.CreateIndexes(PathsOf(*files), [&](const std::string& path,
                                                 const TIndexResult& result) {
        if (result.Separators > 0) {
            ++count;
            return;
        }
        FDesktop.MessageBox(&FWindow, NotAKarbuleFileCaption(), PathText(NotAKarbuleFileText(path)),
                            TMsgIcon::Warning, TMsgButtons::Ok);
    });
    FArea.SetStatus(PathText(CreatedIndexesText(count)));
}

void TKarbuleCommands::mnSelectKarbuleFileClick() {
    const TTopmostPause topmost(FLook);
    const auto files = RunSelectDialog(SelectFilesTitle(), IndexFilesFilter());
    if (!files) return;
    const TWaitCursor wait;
    const std::vector<std::string> paths = PathsOf(*files);
    FUseCases.Select(paths);
    FArea.SetStatus(PathText(SelectedIndexFilesText(int(paths.size()))));
}

// A folder of karbule files (or a read-only one a distribution ships) made
// usable and added to the selection, as karbules-cli add does.
void TKarbuleCommands::mnAddCollectionsClick() {
    const TTopmostPause topmost(FLook);
    const auto folder = FDesktop.ChooseFolder(&FWindow, tr("Add collections"));
    if (!folder) return;
    const TWaitCursor wait;
    const TAddOutcome outcome = FUseCases.AddCollections({PathBytes(*folder)});
    FArea.SetStatus(PathText(AddedCollectionsText(int(outcome.IndexFiles.size()))));
    ReportAddTrouble(FDesktop, &FWindow, outcome);
}
