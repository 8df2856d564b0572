#include "session/Session.h"

#include "session/CollectionsView.h"
#include "text/UsualFunctions.h"

#include <utility>

namespace karbules {

TSession::TSession(std::string iniFileName) : FIniFileName(std::move(iniFileName)) {}

// A pick still pending was not shown: the lock goes, the walk stays.
TSession::~TSession() = default;

TIniFile& TSession::Ini() {
    if (!FIni) FIni.emplace(FIniFileName);
    return *FIni;
}

void TSession::Refresh() {
    const bool readBefore = FIni.has_value();
    TIniFile& ini = Ini();
    if (readBefore) ini.ReloadIfChanged();
    // Our own writes change the stamp too; the selection is then taken
    // again from what is in memory, without reading the file.
    if (FSelectionStamp == ini.Stamp()) return;
    FSelection = LoadFileList(ini, &FSelectionWarning);
    FSelectionStamp = ini.Stamp();
}

// ---------------------------------------------------------------- the selection

const TFileList& TSession::Selection() {
    Refresh();
    return FSelection;
}

const std::string& TSession::SelectionWarning() {
    Refresh();
    return FSelectionWarning;
}

TFileList TSession::Candidates(const TNextRequest& request) {
    Refresh();
    return request.Rot13Only ? Rot13Files(FSelection) : FSelection;
}

bool TSession::Pondered(const TNextRequest& request) {
    if (request.Pondered) return *request.Pondered;
    TStoredOptions options;
    ReadOptions(options);
    return options.Settings.Pondered;
}

TProgress TSession::Progress(const std::string& karbuleFile) {
    return ReadProgress(Ini(), karbuleFile);
}

// ---------------------------------------------------------------- next

TNextOutcome TSession::Next(const TNextRequest& request, TRandom& random) {
    // From reading the walk to storing it, stale indexes rebuilt on the way,
    // no other copy may pick: each karbule is shown once, and nobody's
    // selection is written back over. Taken before the pending pick is
    // stored, so that no other copy slips in between.
    auto lock = std::make_unique<TSettingsLock>(FIniFileName);
    StorePending();
    const TFileList list = Candidates(request);
    if (list.IndexFiles.empty()) return {TNextStatus::NothingSelected, {}};
    const bool pondered = Pondered(request);
    // Each pick rebuilds the index of the file it chose when stale.
    for (int draw = 0; draw < MaxFilterDraws; ++draw) {
        TPickResult pick = PickKarbule(*FIni, list, pondered, random);
        if (!request.Fits || request.Fits(pick.Lines))
            return {TNextStatus::Picked, Hold(std::move(pick), std::move(lock))};
        // A karbule the filter refuses still takes its turn in the walk.
        StoreProgress(*FIni, pick);
    }
    return {TNextStatus::NothingFits, {}};
}

TPickResult TSession::Hold(TPickResult pick, std::unique_ptr<TSettingsLock> lock) {
    FShownBeforePick = FShown;
    FPreviousBeforePick = FPrevious;
    RecordShown(pick.Lines);
    FPending = pick;
    FLock = std::move(lock);
    return pick;
}

void TSession::StorePending() {
    if (!FPending) return;
    const auto lock = std::move(FLock); // let go of once stored, or once that failed
    const TPickResult pick = std::move(*FPending);
    FPending.reset();
    StoreProgress(Ini(), pick);
}

void TSession::DropPending() {
    if (!FPending) return;
    FPending.reset();
    FLock.reset();
    FShown = std::move(FShownBeforePick);
    FPrevious = std::move(FPreviousBeforePick);
}

// ---------------------------------------------------------------- shown and previous

void TSession::RecordShown(TStringList lines) {
    FPrevious = std::move(FShown);
    FShown = std::move(lines);
}

const TStringList& TSession::ShowPrevious() {
    std::swap(FShown, FPrevious);
    return FShown;
}

// ---------------------------------------------------------------- writes

const TFileList& TSession::Select(const std::vector<std::string>& indexFiles) {
    StorePending();
    SelectKarbuleFiles(Ini(), indexFiles);
    return Selection();
}

TAddOutcome TSession::AddCollections(const std::vector<std::string>& paths) {
    std::vector<std::string> selected;
    for (const auto& indexFile : Selection().IndexFiles)
        selected.push_back(RemoveExt(indexFile));
    return karbules::AddCollections(paths, CollectionsFolder(), selected);
}

const TFileList& TSession::AddToSelection(const std::vector<std::string>& indexFiles) {
    StorePending();
    karbules::AddToSelection(Ini(), indexFiles);
    return Selection();
}

TRemoveOutcome TSession::Remove(const std::vector<std::string>& paths) {
    StorePending();
    return RemoveFromSelection(Ini(), paths, CollectionsFolder());
}

void TSession::Reset() {
    StorePending();
    ResetKarbules(Ini());
}

void TSession::ResetProgress(const std::vector<std::string>& karbuleFiles) {
    StorePending();
    karbules::ResetProgress(Ini(), karbuleFiles);
}

// ---------------------------------------------------------------- options

void TSession::ReadOptions(TStoredOptions& options) {
    Refresh();
    LoadOptions(*FIni, options);
}

void TSession::WriteOptions(const TStoredOptions& options) {
    StorePending();
    SaveOptions(Ini(), options);
}

} // namespace karbules
