#include "ui/KarbuleCommands.h"

#include "format/TextEncoding.h"
#include "platform/ErrorReport.h"
#include "platform/Notifier.h"
#include "platform/WaitCursor.h"
#include "session/Session.h"
#include "text/Translate.h"
#include "ui/AddedReport.h"
#include "ui/ByteText.h"
#include "ui/KarbuleArea.h"
#include "ui/MessageCaptions.h"
#include "ui/StatusTexts.h"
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
                                   TSession& session, TKarbuleArea& area, TMainLook& look)
    : FWindow(window), FDesktop(desktop), FRandom(random), FSession(session), FArea(area),
      FLook(look) {
    FArea.Text().viewport()->installEventFilter(this);
}

void TKarbuleCommands::ShowRandomKarbule() {
    // What goes back to "previous" is the text as it stands on the screen.
    FSession.RestateShown(FArea.LaidOutLines());
    // Weighed as the window's options now say (Options changes them at once).
    const TNextOutcome next = FSession.Next({}, FRandom);
    // Without a filter, nothing selected is the one way to no pick.
    if (next.Status != TNextStatus::Picked) {
        FDesktop.MessageBox(&FWindow, NothingSelectedCaption(), NothingSelectedText(),
                            TMsgIcon::Information, TMsgButtons::Ok);
        FArea.SetStatus(NothingSelectedStatus());
        return;
    }
    try {
        FArea.ShowNew(next.Pick.Lines, next.Pick.KarbuleFile);
    } catch (...) {
        FSession.DropPending();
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
    FSession.StorePending();
}

// Before the window's first paint the walk waits for it, the settings lock
// held; a window that is not painted soon (started minimised) stores it
// anyway, so that other copies are not kept waiting.
void TKarbuleCommands::StoreAfterFirstPaint() {
    FAwaitingPaint = true;
    QTimer::singleShot(PendingProgressWait, this, [this] { StorePendingGuarded(); });
}

void TKarbuleCommands::StorePendingGuarded() {
    RunGuarded(&FWindow, FDesktop, [this] { FSession.StorePending(); });
}

bool TKarbuleCommands::eventFilter(QObject* watched, QEvent* event) {
    if (FAwaitingPaint && event->type() == QEvent::Paint) {
        FAwaitingPaint = false;
        QTimer::singleShot(0, this, [this] { StorePendingGuarded(); });
    }
    return QObject::eventFilter(watched, event);
}

void TKarbuleCommands::NotifyRandomKarbule() {
    FSession.RestateShown(FArea.LaidOutLines());
    const TNextOutcome next = FSession.Next({}, FRandom);
    if (next.Status != TNextStatus::Picked) {
        FArea.SetStatus(NothingSelectedStatus());
        return;
    }
    try {
        FDesktop.Notify(QStringLiteral("Karbules"),
                        NotificationBody(QString::fromStdString(KarbuleToUtf8(next.Pick.Lines))));
        FArea.ShowNew(next.Pick.Lines, next.Pick.KarbuleFile);
    } catch (const std::exception& error) {
        // The walk stays where it was: the same karbule is due next time.
        FSession.DropPending();
        FArea.SetStatus(QString::fromUtf8(error.what()));
        return;
    }
    FSession.StorePending();
}

void TKarbuleCommands::mnShowAnotherClick() {
    ShowRandomKarbule();
}

void TKarbuleCommands::mnShowPreviousClick() {
    FSession.RestateShown(FArea.LaidOutLines());
    FArea.ShowLines(FSession.ShowPrevious());
    FArea.SetStatus(tr("Showing previous karbule"));
}

void TKarbuleCommands::mnResetKarbulesClick() {
    FSession.StorePending();
    const TMsgAnswer answer = FDesktop.MessageBox(
        &FWindow, ResetQuestionCaption(), QString::fromUtf8(TranslateCore(ResetQuestionText)),
        TMsgIcon::Question, TMsgButtons::YesNo);
    if (answer != TMsgAnswer::Yes) return;
    FSession.Reset();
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
    const int count = TSession::CreateIndexes(PathsOf(*files), [&](const std::string& path) {
        FDesktop.MessageBox(&FWindow, NotAKarbuleFileCaption(), NotAKarbuleFileText(PathText(path)),
                            TMsgIcon::Warning, TMsgButtons::Ok);
    });
    FArea.SetStatus(CreatedIndexesText(count));
}

void TKarbuleCommands::mnSelectKarbuleFileClick() {
    const TTopmostPause topmost(FLook);
    const auto files = RunSelectDialog(SelectFilesTitle(), IndexFilesFilter());
    if (!files) return;
    const TWaitCursor wait;
    const std::vector<std::string> paths = PathsOf(*files);
    FSession.Select(paths);
    FArea.SetStatus(SelectedIndexFilesText(int(paths.size())));
}

// A folder of karbule files (or a read-only one a distribution ships) made
// usable and added to the selection, as karbules-cli add does.
void TKarbuleCommands::mnAddCollectionsClick() {
    const TTopmostPause topmost(FLook);
    const auto folder = FDesktop.ChooseFolder(&FWindow, tr("Add collections"));
    if (!folder) return;
    const TWaitCursor wait;
    const TAddOutcome outcome = FSession.Add({PathBytes(*folder)});
    FArea.SetStatus(AddedCollectionsText(int(outcome.IndexFiles.size())));
    ReportAddTrouble(FDesktop, &FWindow, outcome);
}
