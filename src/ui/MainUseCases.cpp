#include "MainUseCases.h"

#include "IniFile.h"
#include "StaleIndex.h"
#include "UsualFunctions.h"

using namespace karbules;

TMainUseCases::TMainUseCases(std::string iniFileName) : FIniFileName(std::move(iniFileName)) {}

TMainUseCases::~TMainUseCases() = default;

void TMainUseCases::ReadOptions(TStoredOptions& options, std::string& warning) {
    FStamp = StampOf(FIniFileName);
    const TIniFile ini(FIniFileName);
    TStoredOptions read = options;
    LoadOptions(ini, read);
    TFileList selection = LoadFileList(ini, &warning);
    options = std::move(read);
    FSelection = std::move(selection);
}

void TMainUseCases::WriteOptions(const TStoredOptions& options) {
    TIniFile ini(FIniFileName);
    SaveOptions(ini, options);
}

void TMainUseCases::ReloadIfChanged() {
    const TFileStamp now = StampOf(FIniFileName);
    if (now == FStamp) return;
    FSelection = LoadFileList(TIniFile(FIniFileName), nullptr);
    FStamp = now;
}

std::optional<TPickResult> TMainUseCases::Next(bool pondered, TRandom& random) {
    ReloadIfChanged();
    if (FSelection.IndexFiles.empty()) return std::nullopt;
    StorePending();
    // A pick that fails before the karbule is read changes nothing, here or
    // on disk. Stale indexes are rebuilt under the lock as well.
    auto lock = std::make_unique<TSettingsLock>(FIniFileName);
    ReloadIfChanged();
    RefreshStaleIndexes(FSelection);
    FPending = PickKarbule(FIniFileName, FSelection, pondered, random);
    FLock = std::move(lock);
    return FPending;
}

void TMainUseCases::StorePending() {
    if (!FPending) return;
    const auto lock = std::move(FLock); // let go of once stored, or failed
    const TPickResult pick = std::move(*FPending);
    FPending.reset();
    StoreProgress(FIniFileName, pick);
    FStamp = StampOf(FIniFileName);
}

void TMainUseCases::DropPending() {
    FPending.reset();
    FLock.reset();
}

void TMainUseCases::CreateIndexes(
    const std::vector<std::string>& karbuleFiles,
    const std::function<void(const std::string&, const TIndexResult&)>& each) {
    karbules::CreateIndexes(karbuleFiles, each);
}

void TMainUseCases::Select(const std::vector<std::string>& indexFiles) {
    StorePending();
    TIniFile ini(FIniFileName);
    FSelection = SelectKarbuleFiles(ini, indexFiles);
}

TAddOutcome TMainUseCases::AddCollections(const std::vector<std::string>& paths) {
    std::vector<std::string> selected;
    for (const auto& indexFile : FSelection.IndexFiles)
        selected.push_back(RemoveExt(indexFile));
    return karbules::AddCollections(paths, CollectionsFolder(), selected);
}

void TMainUseCases::AddToSelection(const std::vector<std::string>& indexFiles) {
    StorePending();
    TIniFile ini(FIniFileName);
    FSelection = karbules::AddToSelection(ini, indexFiles);
}

void TMainUseCases::Reset() {
    StorePending();
    TIniFile ini(FIniFileName);
    ResetKarbules(ini);
}
