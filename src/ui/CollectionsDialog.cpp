/*
 * Shows the selected karbule files in a list, with their chances and progress, and lets the user
 * add, remove and reset them. Refresh asks the session for a fresh view and ShowView rebuilds the
 * rows from it; the rows carry, as item data, the paths that the handlers later give back to the
 * session. Handlers that alter the selection or the progress do so inside Change, which refreshes
 * the list afterwards whether the work succeeded or threw. The constructor leaves the list empty,
 * so ShowCollections calls Refresh before running the dialog. The look may be null.
 */
#include "ui/CollectionsDialog.h"

#include "pick/Picking.h"
#include "platform/ErrorReport.h"
#include "platform/WaitCursor.h"
#include "session/Session.h"
#include "store/Settings.h"
#include "text/Translate.h"
#include "ui/AddedReport.h"
#include "ui/ByteText.h"
#include "ui/FixedDialog.h"
#include "ui/FormLayout.h"
#include "ui/MessageCaptions.h"
#include "ui/StatusTexts.h"
#include "ui/TopmostPause.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>

using namespace karbules;

namespace {

constexpr int ClientWidth = 640;
constexpr int ClientHeight = 380;

// The order is that of the heading labels in CreateControls. CreateRow also loops from FileColumn
// to StateColumn, so these two must stay first and last.
enum TColumn { FileColumn, KarbulesColumn, ChanceColumn, RoundColumn, PlaceColumn, StateColumn };

// What a row carries besides its text.
constexpr int IndexFileRole = Qt::UserRole;
// Names the row to ResetProgress, and to ShowView when it finds the same file again after a
// rebuild.
constexpr int KarbuleFileRole = Qt::UserRole + 1;
constexpr int SourceRole = Qt::UserRole + 2;

} // namespace

TfCollections::TfCollections(QWidget* owner, TDesktop& desktop, TSession& session, TMainLook* look)
    : QDialog(owner, FixedDialogFlags()), FDesktop(desktop), FSession(session), FLook(look) {
    setObjectName(QStringLiteral("fCollections"));
    setWindowTitle(tr("Collections"));
    QFont font = this->font();
    font.setPointSize(8);
    setFont(font);
    CreateControls();
    // Wider only where a translation needs it.
    setFixedSize(std::max(ClientWidth, layout()->minimumSize().width()), ClientHeight);
    CentreOnScreen(*this, owner);
    lvFiles->setFocus();
}

QPushButton* TfCollections::CreateButton(const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    // Enter on the list opens a folder; no button takes it from there.
    button->setAutoDefault(false);
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return button;
}

void TfCollections::CreateControls() {
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));

    lvFiles = new QTreeWidget(this);
    lvFiles->setObjectName(QStringLiteral("lvFiles"));
    lvFiles->setAccessibleName(tr("Selected karbule files"));
    lvFiles->setHeaderLabels(
        {tr("Karbule file"), tr("Karbules"), tr("Chance"), tr("Round"), tr("Place"), tr("State")});
    ExplainHeadings();
    lvFiles->setRootIsDecorated(false);
    lvFiles->setUniformRowHeights(true);
    lvFiles->setAllColumnsShowFocus(true);
    lvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFiles->setTextElideMode(Qt::ElideLeft); // the file's name is at the end of its path
    lvFiles->installEventFilter(this);
    auto* header = lvFiles->header();
    // The spare width goes to the file column, whose long paths can use it; the others take what
    // their contents need.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    for (int column : {KarbulesColumn, ChanceColumn, RoundColumn, PlaceColumn, StateColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    lblSummary->setBuddy(lvFiles);

    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setAccessibleName(tr("Result"));

    btnAddFiles = CreateButton("btnAddFiles", tr("Add &files..."));
    btnAddFolder = CreateButton("btnAddFolder", tr("Add f&older..."));
    btnRemove = CreateButton("btnRemove", tr("&Remove"));
    btnResetChosen = CreateButton("btnResetChosen", tr("Reset &chosen"));
    btnResetAll = CreateButton("btnResetAll", tr("Reset &all"));
    btnOpenFolder = CreateButton("btnOpenFolder", tr("Open f&ile's folder"));
    btnClose = CreateButton("btnClose", tr("Close"));

    // Two rows, so longer translations fit without squeezing a caption.
    auto* fileButtons = new QHBoxLayout;
    for (QPushButton* button : {btnAddFiles, btnAddFolder, btnRemove, btnOpenFolder})
        fileButtons->addWidget(button);
    fileButtons->addStretch(1);
    auto* walkButtons = new QHBoxLayout;
    walkButtons->addWidget(btnResetChosen);
    walkButtons->addWidget(btnResetAll);
    walkButtons->addStretch(1);
    walkButtons->addWidget(btnClose);
    // Given the dialog, this becomes its layout, which the constructor then asks for its minimum
    // size.
    auto* main = new QVBoxLayout(this);
    main->addWidget(lblSummary);
    main->addWidget(lvFiles, 1);
    main->addWidget(lblResult);
    main->addLayout(fileButtons);
    main->addLayout(walkButtons);

    // Tab follows this order, not the rows on screen: the folder button comes after both reset
    // buttons. The casts give the braced list a single element type.
    QWidget* previous = lvFiles;
    for (QWidget* next : {static_cast<QWidget*>(btnAddFiles), static_cast<QWidget*>(btnAddFolder),
                          static_cast<QWidget*>(btnRemove), static_cast<QWidget*>(btnResetChosen),
                          static_cast<QWidget*>(btnResetAll), static_cast<QWidget*>(btnOpenFolder),
                          static_cast<QWidget*>(btnClose)}) {
        setTabOrder(previous, next);
        previous = next;
    }

    // Makes a slot without parameters out of a handler, so the same wrapper serves clicked and
    // itemActivated, whose arguments are dropped. Every handler connected this way runs inside
    // RunGuarded.
    const auto guarded = [this](void (TfCollections::*handler)()) {
        return [this, handler] {
            RunGuarded(this, FDesktop, [this, handler] { (this->*handler)(); });
        };
    };
    connect(btnAddFiles, &QPushButton::clicked, this, guarded(&TfCollections::btnAddFilesClick));
    connect(btnAddFolder, &QPushButton::clicked, this, guarded(&TfCollections::btnAddFolderClick));
    connect(btnRemove, &QPushButton::clicked, this, guarded(&TfCollections::btnRemoveClick));
    connect(btnResetChosen, &QPushButton::clicked, this,
            guarded(&TfCollections::btnResetChosenClick));
    connect(btnResetAll, &QPushButton::clicked, this, guarded(&TfCollections::btnResetAllClick));
    connect(btnOpenFolder, &QPushButton::clicked, this,
            guarded(&TfCollections::btnOpenFolderClick));
    connect(lvFiles, &QTreeWidget::itemActivated, this,
            guarded(&TfCollections::btnOpenFolderClick));
    connect(lvFiles, &QTreeWidget::itemSelectionChanged, this, &TfCollections::ChosenChanged);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// What the walk's numbers mean, for the mouse and for screen readers.
void TfCollections::ExplainHeadings() {
    QTreeWidgetItem* headings = lvFiles->headerItem();
    // One arg call fills both places, as each is a %1: with Rounds at 5 it would read "5 rounds"
    // and "every 5th karbule".
    headings->setToolTip(
        RoundColumn,
        tr("A file's karbules are shown in %1 rounds: each round shows every %1th karbule, "
           "starting one further on, so that none comes again before all have been shown")
            .arg(Rounds));
    headings->setToolTip(PlaceColumn,
                         tr("Which of the file's karbules comes next in its round, counted "
                            "from the top of the file"));
    headings->setToolTip(StateColumn, tr("Whether the file can be read, and if not, why"));
    for (int column : {RoundColumn, PlaceColumn, StateColumn})
        headings->setData(column, Qt::AccessibleDescriptionRole, headings->toolTip(column));
}

bool TfCollections::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvFiles && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Goes through the button, so the key gets the same question and guard as a click. The key
        // is swallowed even when nothing is chosen.
        if (btnRemove->isEnabled()) btnRemove->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the list

void TfCollections::Refresh() {
    ShowView(ViewCollections(FSession, FSession.Pondered({})));
}

QString TfCollections::SummaryText(const TCollectionsView& view) {
    // Nothing to weigh or count: what to do instead.
    if (view.Rows.empty()) return tr("No karbule files are selected; add files or a folder");
    const QString pick =
        view.Pondered ? tr("Weighted by the number of karbules") : tr("Every file equally likely");
    const QString total =
        view.Karbules ? QLocale().toString(qint64(*view.Karbules)) : QStringLiteral("?");
    return tr("%1; files: %L2; karbules: %3").arg(pick).arg(view.Rows.size()).arg(total);
}

// A share with one decimal, in the user's form: "12.5%", "12,5 %".
QString TfCollections::PercentText(double share) {
    //: A share in per cent; %1 is the number, already in the language's form.
    return tr("%1%").arg(QLocale().toString(100.0 * share, 'f', 1));
}

void TfCollections::ShowResult(const QString& text) {
    lblResult->setText(text);
    // Read out as its text: a screen reader would otherwise say only "Result".
    lblResult->setAccessibleName(text.isEmpty() ? tr("Result") : text);
}

void TfCollections::ShowView(const TCollectionsView& view) {
    // Remembered as paths, since clear() deletes the items. A file that is no longer in the view
    // simply drops out of the choice.
    const QStringList chosen = ChosenFiles(KarbuleFileRole);
    const QString current = lvFiles->currentItem()
                                ? lvFiles->currentItem()->data(0, KarbuleFileRole).toString()
                                : QString();
    lblSummary->setText(SummaryText(view));
    lblSummary->setAccessibleName(lblSummary->text());

    // Clearing and selecting again would otherwise run ChosenChanged along the way, on a
    // half-filled list; it is called once at the end instead.
    const QSignalBlocker quiet(lvFiles);
    lvFiles->clear();
    for (const TCollectionRow& row : view.Rows)
        lvFiles->addTopLevelItem(CreateRow(row));
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvFiles->topLevelItem(i);
        const QString file = item->data(0, KarbuleFileRole).toString();
        if (chosen.contains(file)) item->setSelected(true);
        // NoUpdate moves only the current row; the default would also select it and drop the
        // choice just restored.
        if (file == current) lvFiles->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
    // The former current file may be gone, or this is the first fill; the keyboard still needs a
    // row to start from.
    if (!lvFiles->currentItem() && lvFiles->topLevelItemCount() > 0)
        lvFiles->setCurrentItem(lvFiles->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    ChosenChanged();
}

QTreeWidgetItem* TfCollections::CreateRow(const TCollectionRow& row) {
    auto* item = new QTreeWidgetItem;
    item->setText(FileColumn, PathText(row.Source));
    const QLocale locale;
    item->setText(KarbulesColumn,
                  row.Karbules ? locale.toString(qint64(*row.Karbules)) : QStringLiteral("?"));
    item->setText(ChanceColumn, row.Chance ? PercentText(*row.Chance) : QStringLiteral("?"));
    // The walk as a person counts it: rounds from 1, and the place in the
    // file of the karbule due next, the file's first being 1.
    item->setText(RoundColumn, tr("%L1 of %L2").arg(row.Progress.Round + 1).arg(Rounds));
    // Index -1 gives place 1 and Index 4 gives place 6; anything below -1 counts as -1, so the
    // place is never less than 1.
    item->setText(PlaceColumn, locale.toString(std::max<qint64>(row.Progress.Index, -1) + 2));
    // Said, not left blank: a reader reads an empty cell as nothing at all.
    item->setText(StateColumn, row.Trouble.empty() ? tr("ok") : PathText(row.Trouble));
    for (int column : {KarbulesColumn, ChanceColumn, RoundColumn, PlaceColumn})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(FileColumn, item->text(FileColumn));
    item->setData(0, IndexFileRole, PathText(row.IndexFile));
    item->setData(0, KarbuleFileRole, PathText(row.KarbuleFile));
    item->setData(0, SourceRole, PathText(row.Source));
    // A file in trouble gets the whole row in italics, and its reason replaces the path as the
    // first column's tooltip.
    if (!row.Trouble.empty()) {
        QFont font = lvFiles->font();
        font.setItalic(true);
        for (int column = FileColumn; column <= StateColumn; ++column) {
            item->setFont(column, font);
            item->setToolTip(column, PathText(row.Trouble));
        }
    }
    return item;
}

// Remove and the reset of chosen files need a selection, but the folder button needs only a
// current row, which can exist with nothing selected. ShowView calls this too, as it blocks the
// list's signals while it fills it.
void TfCollections::ChosenChanged() {
    const bool chosen = !lvFiles->selectedItems().isEmpty();
    btnRemove->setEnabled(chosen);
    btnResetChosen->setEnabled(chosen);
    btnOpenFolder->setEnabled(lvFiles->currentItem() != nullptr);
    btnResetAll->setEnabled(lvFiles->topLevelItemCount() > 0);
}

// Goes through the rows from the top, so the paths come in the list's order, not that in which
// they were picked. The role decides which path is returned.
QStringList TfCollections::ChosenFiles(int role) const {
    QStringList files;
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
        if (lvFiles->topLevelItem(i)->isSelected())
            files << lvFiles->topLevelItem(i)->data(0, role).toString();
    return files;
}

// ---------------------------------------------------------------- changes

void TfCollections::Change(const std::function<void()>& work) {
    // The list shows what the file holds, also after a change that failed
    // halfway or that another copy of the program refused.
    struct TRefreshAfter {
        TfCollections& Dialog;
        // Runs when Change ends, also by an exception from work. One that left a destructor would
        // end the program, so the refresh is run through RunGuarded.
        ~TRefreshAfter() {
            RunGuarded(&Dialog, Dialog.FDesktop, [this] { Dialog.Refresh(); });
        }
    } refresh{*this};
    // Clears the last result first, so that a change that fails does not leave an older success on
    // show.
    ShowResult(QString());
    // Declared after refresh and so destroyed before it: the override cursor is taken off by the
    // time the list is read again.
    const TWaitCursor wait;
    work();
}

bool TfCollections::Confirm(const QString& question) {
    return FDesktop.MessageBox(this, ResetQuestionCaption(), question, TMsgIcon::Question,
                               TMsgButtons::YesNo) == TMsgAnswer::Yes;
}

void TfCollections::btnAddFilesClick() {
    std::optional<QStringList> files;
    {
        // Made only when there is a look, and gone at the end of this block, before AddPaths
        // starts work or shows messages.
        std::optional<TTopmostPause> topmost;
        if (FLook) topmost.emplace(*FLook);
        TOpenDialogRequest request;
        request.Title = tr("Add collections");
        request.Filter = tr("Karbule files (*.*)|*.*");
        files = FDesktop.OpenFiles(this, request);
    }
    if (files) AddPaths(*files);
}

void TfCollections::btnAddFolderClick() {
    std::optional<QString> folder;
    {
        std::optional<TTopmostPause> topmost;
        if (FLook) topmost.emplace(*FLook);
        folder = FDesktop.ChooseFolder(this, tr("Add collections"));
    }
    if (folder) AddPaths({*folder});
}

// As karbules-cli add: the files made usable, then appended to the selection.
void TfCollections::AddPaths(const QStringList& paths) {
    // Lives outside Change because it is reported afterwards: by then the list has been refreshed
    // and the wait cursor is gone, so neither waits for the user to close the message boxes. When
    // Add throws, the exception leaves through Change and no report follows.
    TAddOutcome outcome;
    Change([&] {
        outcome = FSession.Add(PathsOf(paths));
        ShowResult(AddedCollectionsText(int(outcome.IndexFiles.size())));
    });
    ReportAddTrouble(FDesktop, this, outcome);
}

void TfCollections::btnRemoveClick() {
    // Remove is given the index files, unlike ResetProgress, which takes the karbule files.
    const QStringList files = ChosenFiles(IndexFileRole);
    if (files.isEmpty()) return;
    const QString question = files.size() == 1
                                 ? tr("Take the chosen karbule file out of the selection?")
                                 : tr("Take the %n chosen karbule files out of the selection?",
                                      nullptr, int(files.size()));
    if (!Confirm(question)) return;
    Change([&] {
        const TRemoveOutcome outcome = FSession.Remove(PathsOf(files));
        // The number comes from the session's outcome, not from the size of the choice, so the two
        // may differ.
        ShowResult(tr("Karbule files removed: %L1").arg(outcome.Removed));
    });
}

void TfCollections::btnResetChosenClick() {
    const QStringList files = ChosenFiles(KarbuleFileRole);
    if (files.isEmpty()) return;
    if (!Confirm(tr("Do you want to reset the chosen karbule files? (All their karbules will be "
                    "shown again)")))
        return;
    Change([&] {
        FSession.ResetProgress(PathsOf(files));
        ShowResult(tr("The chosen karbule files start afresh"));
    });
}

void TfCollections::btnResetAllClick() {
    // The question is the core's own wording, put through TranslateCore and read as UTF-8. Reset
    // takes no paths, so the choice in the list plays no part.
    if (!Confirm(QString::fromUtf8(TranslateCore(ResetQuestionText)))) return;
    Change([&] {
        FSession.Reset();
        ShowResult(tr("Every karbule file starts afresh"));
    });
}

void TfCollections::btnOpenFolderClick() {
    const QTreeWidgetItem* item = lvFiles->currentItem();
    if (!item) return;
    // For /data/karbules/a.txt this is /data/karbules. It is worked out from the text of the path,
    // so the file need not exist.
    const QString folder = QFileInfo(item->data(0, SourceRole).toString()).absolutePath();
    if (FDesktop.OpenUrl(folder)) return;
    FDesktop.MessageBox(this, tr("Error"), tr("Cannot open the folder %1").arg(folder),
                        TMsgIcon::Error, TMsgButtons::Ok);
}

// ---------------------------------------------------------------- running it

void ShowCollections(QWidget* owner, TDesktop& desktop, TSession& session, TMainLook* look) {
    // Released on return even when something throws, rather than living on as a child of owner.
    // Refresh comes first because the list is filled, and the buttons switched on or off, only
    // there.
    const auto dialog = std::make_unique<TfCollections>(owner, desktop, session, look);
    dialog->Refresh();
    desktop.RunDialog(*dialog);
}
