/*
 * Runs a pattern search from a modeless window: it lists matches while a worker thread reads, and
 * hands a chosen one out through ShowKarbule. btnSearchClick ends a running search, fetches the
 * files anew and passes them to Begin, which sets up the worker, the list and the signal
 * connections before it starts the thread. The worker's signals arrive queued in the window's own
 * thread, so the fields need no lock. ShowCount and UpdateButtons derive the label and the buttons
 * from FState, FCount, the pattern and the current row, so they have to run after those change.
 */
#include "ui/SearchDialog.h"

#include "pick/Collections.h"
#include "text/KarbuleError.h"
#include "ui/ByteText.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

using namespace karbules;

namespace {

// The bar counts in fixed steps because QProgressBar takes int values, while the worker reports
// 64-bit byte counts.
constexpr int ProgressSteps = 1000;
// More reasons than this are counted, not listed.
constexpr qsizetype ListedFailures = 3;

QPushButton* CreateButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// A file's name is at the end of its path, and the folders of the selected
// files are much alike: the cell keeps the end and cuts the start.
class TPathDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the index first; only the side of the cut changes, so a
    // long path in a narrow cell loses its leading folders and still shows the file's name.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideLeft;
    }
};

} // namespace

// The order matters: LayOut places the widgets that CreateControls makes, and the connections need
// both the widgets and the list's selection model. The results model has the dialog as its parent
// and is freed with it.
TSearchDialog::TSearchDialog(QWidget* owner,
                             std::function<std::vector<std::string>()> filesToSearch)
    : QDialog(owner, Qt::Dialog), FFilesToSearch(std::move(filesToSearch)),
      FResults(new TSearchResults(this)) {
    setObjectName(QStringLiteral("dlgSearch"));
    setWindowTitle(tr("Search collections"));
    setModal(false);
    QFont font = QApplication::font();
    font.setPointSize(8);
    setFont(font);
    CreateControls();
    LayOut();
    resize(560, 380);

    // Enter searches through the default button, except on a match, which
    // it shows (eventFilter).
    btnSearch->setDefault(true);
    lvMatches->installEventFilter(this);
    connect(btnSearch, &QPushButton::clicked, this, &TSearchDialog::btnSearchClick);
    connect(btnStop, &QPushButton::clicked, this, &TSearchDialog::btnStopClick);
    connect(btnShow, &QPushButton::clicked, this, &TSearchDialog::btnShowClick);
    connect(lvMatches, &QTreeView::doubleClicked, this, &TSearchDialog::btnShowClick);
    // setModel in CreateControls gave the view this selection model. Setting another model later
    // would replace it, and this connection would have to be made again.
    connect(lvMatches->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TSearchDialog::UpdateButtons);
    // Closing only hides the dialog, so the list and the count are still there when it is shown
    // again; hideEvent stops the search.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(edPattern, &QLineEdit::textChanged, this, &TSearchDialog::UpdateButtons);
    ShowCount();
    UpdateButtons();
}

// FWorker is destroyed before the QDialog base deletes the child widgets, and its destructor waits
// for the thread, so no search outlives the dialog.
TSearchDialog::~TSearchDialog() = default;

void TSearchDialog::CreateControls() {
    lblPattern = new QLabel(tr("&Pattern:"), this);
    lblPattern->setObjectName(QStringLiteral("lblPattern"));
    edPattern = new QLineEdit(this);
    edPattern->setObjectName(QStringLiteral("edPattern"));
    edPattern->setAccessibleName(tr("Pattern"));
    edPattern->setAccessibleDescription(tr("An extended regular expression"));
    edPattern->setToolTip(tr("An extended regular expression, as karbules-cli -m takes it"));
    lblPattern->setBuddy(edPattern);
    cbIgnoreCase = new QCheckBox(tr("&Ignore case"), this);
    cbIgnoreCase->setObjectName(QStringLiteral("cbIgnoreCase"));
    cbIgnoreCase->setAccessibleName(tr("Ignore case"));
    btnSearch = CreateButton(this, "btnSearch", tr("&Search"));
    btnSearch->setAccessibleName(tr("Search"));
    btnStop = CreateButton(this, "btnStop", tr("S&top"));
    btnStop->setAccessibleName(tr("Stop"));

    lvMatches = new QTreeView(this);
    lvMatches->setObjectName(QStringLiteral("lvMatches"));
    lvMatches->setAccessibleName(tr("Matches"));
    lvMatches->setModel(FResults);
    lvMatches->setRootIsDecorated(false);
    lvMatches->setUniformRowHeights(true); // many rows stay cheap
    lvMatches->setAllColumnsShowFocus(true);
    lvMatches->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMatches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMatches->header()->setStretchLastSection(true);
    lvMatches->setColumnWidth(TSearchResults::KarbuleColumn, 300);
    // A view does not own its delegates, so this one is given the view as its parent to be freed
    // with it.
    lvMatches->setItemDelegateForColumn(TSearchResults::FileColumn, new TPathDelegate(lvMatches));

    pbProgress = new QProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setAccessibleName(tr("Progress of the search"));
    pbProgress->setRange(0, ProgressSteps);
    pbProgress->setValue(0);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    // Reasons can hold paths and pieces of a pattern; as plain text they appear as they are, even
    // where they look like markup.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A hidden label takes no room in the layout, so the list has the space until there is a
    // reason to show.
    lblMessage->hide();

    btnShow = CreateButton(this, "btnShow", tr("Sh&ow"));
    btnShow->setAccessibleName(tr("Show"));
    btnShow->setToolTip(tr("Shows the chosen karbule in the main window"));
    btnClose = CreateButton(this, "btnClose", tr("Close"));
    btnClose->setAccessibleName(tr("Close"));
}

void TSearchDialog::LayOut() {
    auto* query = new QGridLayout;
    query->addWidget(lblPattern, 0, 0);
    query->addWidget(edPattern, 0, 1);
    query->addWidget(btnSearch, 0, 2);
    query->addWidget(cbIgnoreCase, 1, 1);
    query->addWidget(btnStop, 1, 2);
    query->setColumnStretch(1, 1);

    auto* state = new QHBoxLayout;
    state->addWidget(pbProgress, 1);
    state->addWidget(lblCount);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnShow);
    buttons->addWidget(btnClose);

    auto* main = new QVBoxLayout(this);
    main->addLayout(query);
    main->addWidget(lvMatches, 1);
    main->addLayout(state);
    main->addWidget(lblMessage);
    main->addLayout(buttons);
}

void TSearchDialog::btnSearchClick() {
    // An empty pattern would list every karbule there is.
    if (edPattern->text().isEmpty()) return;
    // The worker's destructor asks the search to stop and waits for its thread, so this line
    // blocks until the old search has ended.
    FWorker.reset(); // a search still running ends here
    // Set before anything can fail: if CannotSearch follows, the count label is then empty and
    // Stop disabled.
    FState = TState::Idle;
    // Raised after the old thread has ended and before Begin reads it. If search 3 left batches in
    // the queue, they carry 3 while this is now 4, and they are dropped.
    ++FGeneration;
    FFailures.clear();
    lblMessage->clear();
    lblMessage->hide();
    TSearchQuery query;
    query.Pattern = edPattern->text().toUtf8().toStdString();
    query.IgnoreCase = cbIgnoreCase->isChecked();
    // The window shows text, so the pattern matches characters, not bytes.
    query.Encoding = TPatternEncoding::Utf8;
    try {
        std::vector<std::string> files = FFilesToSearch();
        if (files.empty()) {
            CannotSearch(tr("No karbule files are selected; add collections or select index "
                            "files first."));
            return;
        }
        // The worker's constructor throws for a bad pattern; the catch below then shows the reason
        // in the dialog.
        Begin(std::move(files), query);
    } catch (const std::exception& error) {
        // A bad pattern or a settings file that cannot be read: said here,
        // where the pattern can be mended.
        CannotSearch(PathText(error.what()));
    }
}

// Empties the list as well, so that matches of an earlier pattern do not stand beside the reason
// why this one did not run. btnSearchClick has already ended the old worker and set the state to
// Idle.
void TSearchDialog::CannotSearch(const QString& reason) {
    FResults->Restart({}, {});
    FCount = 0;
    lblMessage->setText(reason);
    lblMessage->show();
    ShowCount();
    UpdateButtons();
}

// Expects the old worker gone and FGeneration already raised. The worker is built first, from a
// copy of the files: if its constructor throws, the list and FWorker are still untouched.
void TSearchDialog::Begin(std::vector<std::string> files, const TSearchQuery& query) {
    auto worker = std::make_unique<TSearchWorker>(files, query);
    const std::string linkFolder = CollectionsFolder();
    QStringList names;
    // The names must keep the order of the files, since a match's FileIndex picks from both lists.
    // The loop has to run before the files are moved into the model.
    for (const auto& file : files)
        names << PathText(CollectionSource(file, linkFolder));
    FResults->Restart(std::move(files), std::move(names));
    FCount = 0;
    pbProgress->setValue(0);
    // Signals of a search that was replaced may still be queued: only the
    // current search's count.
    const int generation = FGeneration;
    connect(worker.get(), &TSearchWorker::Found, this,
            [this, generation](const QList<TFoundKarbule>& batch) {
                if (generation == FGeneration) Found(batch);
            });
    connect(worker.get(), &TSearchWorker::Progress, this,
            [this, generation](qint64 done, qint64 total) {
                if (generation == FGeneration) Progress(done, total);
            });
    connect(worker.get(), &TSearchWorker::FileFailed, this,
            [this, generation](const QString& file, const QString& reason) {
                if (generation == FGeneration) FileFailed(file, reason);
            });
    connect(worker.get(), &TSearchWorker::Finished, this, [this, generation](bool stopped) {
        if (generation == FGeneration) Finished(stopped);
    });
    FWorker = std::move(worker);
    FState = TState::Searching;
    ShowCount();
    // Resetting the model clears the view's current row without a currentChanged signal, so Show
    // would stay enabled if this were not called here.
    UpdateButtons();
    // Comes last, when the connections and the state are in place; a signal sent before a
    // connection exists would be lost.
    FWorker->Start();
}

// Only asks: the state stays Searching, and matches may still arrive, until Finished comes with
// stopped set.
void TSearchDialog::btnStopClick() {
    if (FWorker) FWorker->Stop();
}

void TSearchDialog::btnShowClick() {
    // Without a current row the index gives row -1, for which Place returns nothing, and no signal
    // is sent.
    const auto place = FResults->Place(lvMatches->currentIndex().row());
    if (place) emit ShowKarbule(*place);
}

void TSearchDialog::Found(const QList<TFoundKarbule>& batch) {
    FResults->Append(batch);
    FCount += batch.size();
    // Selects the first match once, so that Show works straight away; a row the user has chosen
    // meanwhile is left alone.
    if (!lvMatches->currentIndex().isValid() && FResults->rowCount() > 0)
        lvMatches->setCurrentIndex(FResults->index(0, 0));
    ShowCount();
}

void TSearchDialog::Progress(qint64 done, qint64 total) {
    // Multiplies before dividing, as whole-number division would otherwise give 0 until the end:
    // 3,000,000 of 12,000,000 bytes give step 250 of 1000. A total of 0 gives 0 instead of a
    // division by zero.
    pbProgress->setValue(total > 0 ? int(done * ProgressSteps / total) : 0);
}

void TSearchDialog::FileFailed(const QString& karbuleFile, const QString& reason) {
    Q_UNUSED(karbuleFile); // the reason names it
    FFailures << reason;
    QStringList shown = FFailures.mid(0, ListedFailures);
    // With five failures the label shows the first three reasons and then a line that counts 2
    // more.
    if (FFailures.size() > ListedFailures)
        shown << tr("%Ln more files could not be searched", nullptr,
                    int(FFailures.size() - ListedFailures));
    lblMessage->setText(shown.join(u'\n'));
    lblMessage->show();
}

void TSearchDialog::Finished(bool stopped) {
    FState = stopped ? TState::Stopped : TState::Done;
    // A completed search fills the bar even if the last progress fell short of the total; a
    // stopped one leaves it where it got to.
    if (!stopped) pbProgress->setValue(ProgressSteps);
    // The worker may be deleted in its own signal's handler because the signal came through the
    // queue; the wait in its destructor is short, as Finished is the last thing the thread sends.
    FWorker.reset();
    ShowCount();
    UpdateButtons();
}

void TSearchDialog::ShowCount() {
    const QString found =
        FCount == 1 ? tr("1 karbule found") : tr("%Ln karbules found", nullptr, int(FCount));
    switch (FState) {
    case TState::Idle:
        lblCount->clear();
        break;
    case TState::Searching:
        lblCount->setText(tr("Searching: %1").arg(found));
        break;
    case TState::Stopped:
        lblCount->setText(tr("Stopped: %1").arg(found));
        break;
    case TState::Done:
        lblCount->setText(FCount == 0 ? tr("No karbule matches") : found);
        break;
    }
    // Keeps what a screen reader announces in step with the visible text.
    lblCount->setAccessibleName(lblCount->text());
}

void TSearchDialog::UpdateButtons() {
    // Search stays enabled while a search runs; pressing it then replaces that search.
    btnSearch->setEnabled(!edPattern->text().isEmpty());
    btnStop->setEnabled(FState == TState::Searching);
    btnShow->setEnabled(lvMatches->currentIndex().isValid());
}

bool TSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != lvMatches || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Other keys go on to the list, so the arrows still move the current row.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    btnShowClick();
    // Reports the key as handled; otherwise it could go on to the dialog and press the default
    // Search button, which would start the search again.
    return true;
}

void TSearchDialog::hideEvent(QHideEvent* event) {
    // Nobody watches a search in a closed dialog.
    if (FWorker) FWorker->Stop();
    QDialog::hideEvent(event);
}
