// The main window's commands that read or write files through a file
// dialog: save the karbule, create indexes, select karbule files, add
// collections, select the favourites file.
#include "AtomicFile.h"
#include "Collections.h"
#include "IndexFile.h"
#include "Main.h"
#include "MessageCaptions.h"
#include "Settings.h"
#include "SettingsLocation.h"
#include "UsualFunctions.h"
#include "WaitCursor.h"

#include <QAction>
#include <QLabel>

using namespace karbules;

namespace {

const QString SelectFilesTitle = QStringLiteral("Select files");
const QString KarbuleFilesFilter = QStringLiteral("Karbule files (*.*)|*.*");
const QString IndexFilesFilter =
    QStringLiteral("Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*");
const QString TextFilesFilter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
const QString SelectFavoritesTitle = QStringLiteral("Select favorites file");

} // namespace

// Takes the window out of the topmost layer while a file dialog is open and
// puts it back however the command ends, each time as the check mark says.
class TfMain::TFileDialogTopmost {
public:
    explicit TFileDialogTopmost(TfMain& window) : FWindow(window) {
        if (FWindow.mnAlwaysOnTop->isChecked()) FWindow.SetStayOnTop(false);
    }
    ~TFileDialogTopmost() {
        if (FWindow.mnAlwaysOnTop->isChecked()) FWindow.SetStayOnTop(true);
    }
    TFileDialogTopmost(const TFileDialogTopmost&) = delete;
    TFileDialogTopmost& operator=(const TFileDialogTopmost&) = delete;

private:
    TfMain& FWindow;
};

// The open dialog the three file commands share: each sets its own title,
// filter and file name; it starts in the current folder.
std::optional<QStringList> TfMain::RunSelectDialog(const QString& title, const QString& filter,
                                                   const QString& fileName) {
    TOpenDialogRequest request;
    request.Title = title;
    request.Filter = filter;
    request.FileName = fileName;
    return FDesktop.OpenFiles(this, request);
}

void TfMain::mnCreateIndexesClick() {
    const TFileDialogTopmost topmost(*this);
    const auto files = RunSelectDialog(SelectFilesTitle, KarbuleFilesFilter, QString());
    if (!files) return;
    const TWaitCursor wait;
    int count = 0;
    std::vector<std::string> paths;
    for (const QString& file : *files)
        paths.push_back(PathBytes(file));
    CreateIndexes(paths, [&](const std::string& path, const TIndexResult& result) {
        if (result.Separators > 0) {
            ++count;
            return;
        }
        FDesktop.MessageBox(this, NotAKarbuleFileCaption, PathText(NotAKarbuleFileText(path)),
                            TMsgIcon::Warning, TMsgButtons::Ok);
    });
    SetStatus(PathText(CreatedIndexesText(count)));
}

void TfMain::mnSelectKarbuleFileClick() {
    const TFileDialogTopmost topmost(*this);
    const auto files = RunSelectDialog(SelectFilesTitle, IndexFilesFilter, QString());
    if (!files) return;
    const TWaitCursor wait;
    std::vector<std::string> paths;
    for (const QString& file : *files)
        paths.push_back(PathBytes(file));
    StorePendingProgress();
    TIniFile ini(PathBytes(FIniFileName));
    FFileList = SelectKarbuleFiles(ini, paths);
    SetStatus(PathText(SelectedIndexFilesText(int(paths.size()))));
}

// A folder of karbule files (or a read-only one a distribution ships) made
// usable and added to the selection, as karbules-cli add does.
void TfMain::mnAddCollectionsClick() {
    const TFileDialogTopmost topmost(*this);
    const auto folder = FDesktop.ChooseFolder(this, QStringLiteral("Add collections"));
    if (!folder) return;
    const TWaitCursor wait;
    std::vector<std::string> selected;
    for (const auto& indexFile : FFileList.IndexFiles)
        selected.push_back(RemoveExt(indexFile));
    const TAddOutcome outcome = AddCollections({PathBytes(*folder)}, CollectionsFolder(), selected);
    if (!outcome.IndexFiles.empty()) {
        TIniFile ini(PathBytes(FIniFileName));
        FFileList = AddToSelection(ini, outcome.IndexFiles);
    }
    SetStatus(PathText(AddedCollectionsText(int(outcome.IndexFiles.size()))));
    for (const auto& file : outcome.NotKarbuleFiles)
        FDesktop.MessageBox(this, NotAKarbuleFileCaption, PathText(NotAKarbuleFileText(file)),
                            TMsgIcon::Warning, TMsgButtons::Ok);
    if (!outcome.Failures.empty()) {
        QStringList failures;
        for (const auto& failure : outcome.Failures)
            failures << PathText(failure);
        FDesktop.MessageBox(this, QStringLiteral("Error"), failures.join(u'\r'), TMsgIcon::Error,
                            TMsgButtons::Ok);
    }
}

void TfMain::mnSaveKarbuleClick() {
    TSaveDialogRequest request;
    request.Filter = TextFilesFilter;
    request.FileName = FSaveFileName;
    const TFileDialogTopmost topmost(*this);
    const std::optional<QString> file = FDesktop.SaveFile(this, request);
    if (!file) return;
    FSaveFileName = *file;
    WriteFileAtomically(PathBytes(*file), ShownBytes(), "Cannot create file");
    SetStatus(QStringLiteral("Current karbule save to %1").arg(*file));
}

void TfMain::mnSelectFavoritesFileClick() {
    const TFileDialogTopmost topmost(*this);
    const auto files = RunSelectDialog(SelectFavoritesTitle, TextFilesFilter, FFavoritesFile);
    if (!files || files->isEmpty()) return;
    // Of several marked files only the first counts.
    FFavoritesFile = files->first();
}
