#include "session/Session.h"

#include "pick/DirectPick.h"
#include "pick/IndexFile.h"
#include "session/CollectionsView.h"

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
    return Options().Settings.Pondered;
}

std::vector<std::string> TSession::KarbuleFiles(const TNextRequest& request) {
    return KarbuleFilesOf(Candidates(request).IndexFiles);
}

TProgress TSession::Progress(const std::string& karbuleFile) {
    return ReadProgress(Ini(), karbuleFile);
}

// ---------------------------------------------------------------- next

namespace {

// Draws until a karbule fits the request, at most MaxFilterDraws times;
// refused hears of each draw the filter refuses.
template <typename TDraw, typename TRefused>
std::optional<TPickResult> DrawFitting(const TNextRequest& request, TDraw&& draw,
                                       TRefused&& refused) {
    for (int i = 0; i < MaxFilterDraws; ++i) {
        TPickResult pick = draw();
        if (!request.Fits || request.Fits(pick.Lines)) return pick;
        refused(pick);
    }
    return std::nullopt;
}

} // namespace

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
    // Each pick rebuilds the index of the file it chose when stale. A
    // karbule the filter refuses still takes its turn in the walk.
    std::optional<TPickResult> pick = DrawFitting(
        request, [&] { return PickKarbule(*FIni, list, pondered, random); },
        [&](const TPickResult& refused) { StoreProgress(*FIni, refused); });
    if (!pick) return {TNextStatus::NothingFits, {}};
    return {TNextStatus::Picked, Hold(std::move(*pick), std::move(lock))};
}

TNextOutcome TSession::NextFrom(const std::vector<std::string>& karbuleFiles,
                                const TNextRequest& request, TRandom& random) {
    if (karbuleFiles.empty()) return {TNextStatus::NothingSelected, {}};
    const bool pondered = Pondered(request);
    const TDirectPicker picker(karbuleFiles);
    std::optional<TPickResult> pick = DrawFitting(
        request,
        [&] {
            TDirectPick drawn = picker.Pick(pondered, random);
            TPickResult result;
            result.Lines = std::move(drawn.Lines);
            result.KarbuleFile = std::move(drawn.KarbuleFile);
            return result;
        },
        [](const TPickResult&) {});
    if (!pick) return {TNextStatus::NothingFits, {}};
    return {TNextStatus::Picked, std::move(*pick)};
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

void TSession::RestateShown(TStringList lines) {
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

TAddOutcome TSession::Add(const std::vector<std::string>& paths) {
    TAddOutcome outcome = AddCollections(paths);
    if (!outcome.IndexFiles.empty()) AddToSelection(outcome.IndexFiles);
    return outcome;
}

TAddOutcome TSession::AddCollections(const std::vector<std::string>& paths) {
    return karbules::AddCollections(paths, CollectionsFolder(), KarbuleFiles());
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

int TSession::CreateIndexes(const std::vector<std::string>& karbuleFiles,
                            const std::function<void(const std::string&)>& notKarbuleFile) {
    int created = 0;
    karbules::CreateIndexes(karbuleFiles,
                            [&](const std::string& karbuleFile, const TIndexResult& result) {
                                if (result.Separators > 0)
                                    ++created;
                                else if (notKarbuleFile)
                                    notKarbuleFile(karbuleFile);
                            });
    return created;
}

// ---------------------------------------------------------------- options

void TSession::ReadOptions(TStoredOptions& options) {
    // Held before the file is read: one that cannot be read leaves these.
    FOptions = options;
    FOptionsHeld = true;
    Refresh();
    TStoredOptions read = options;
    LoadOptions(*FIni, read);
    FOptions = read;
    options = std::move(read);
}

TStoredOptions& TSession::Options() {
    if (!FOptionsHeld) {
        TStoredOptions defaults;
        ReadOptions(defaults);
    }
    return FOptions;
}

void TSession::WriteOptions() {
    StorePending();
    SaveOptions(Ini(), Options());
}

void TSession::WriteOptions(const TStoredOptions& options) {
    FOptions = options;
    FOptionsHeld = true;
    WriteOptions();
}

} // namespace karbules
