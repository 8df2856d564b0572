/*
 * Passes each request of the window on to one session object, which holds the settings file's name
 * and the pending pick between calls. Next leaves a pick pending, and StorePending or DropPending
 * must follow to end it. The few steps added here turn the session's outcomes into what the window
 * needs.
 */
#include "ui/MainUseCases.h"

#include "text/UsualFunctions.h"

using namespace karbules;

TMainUseCases::TMainUseCases(std::string iniFileName) : FSession(std::move(iniFileName)) {}

TMainUseCases::~TMainUseCases() = default;

void TMainUseCases::ReadOptions(TStoredOptions& options, std::string& warning) {
    // Nothing of the options changes when the file cannot be read.
    TStoredOptions read = options;
    FSession.ReadOptions(read);
    warning = FSession.SelectionWarning();
    // Reached only when neither call above threw, so options takes the values read all at once.
    options = std::move(read);
}

void TMainUseCases::WriteOptions(const TStoredOptions& options) {
    FSession.WriteOptions(options);
}

std::optional<TPickResult> TMainUseCases::Next(bool pondered, TRandom& random) {
    TNextRequest request;
    request.Pondered = pondered;
    TNextOutcome outcome = FSession.Next(request, random);
    // Every status other than Picked comes back as the same empty result.
    if (outcome.Status != TNextStatus::Picked) return std::nullopt;
    return std::move(outcome.Pick);
}

void TMainUseCases::StorePending() {
    FSession.StorePending();
}

void TMainUseCases::DropPending() {
    FSession.DropPending();
}

void TMainUseCases::CreateIndexes(
    const std::vector<std::string>& karbuleFiles,
    const std::function<void(const std::string&, const TIndexResult&)>& each) {
    // The qualifier is needed: a bare CreateIndexes would find this method first and call itself
    // without end.
    karbules::CreateIndexes(karbuleFiles, each);
}

void TMainUseCases::Select(const std::vector<std::string>& indexFiles) {
    FSession.Select(indexFiles);
}

TAddOutcome TMainUseCases::AddCollections(const std::vector<std::string>& paths) {
    TAddOutcome outcome = FSession.AddCollections(paths);
    // With no index files to append, the selection is left alone, and the outcome still goes back
    // to the caller.
    if (!outcome.IndexFiles.empty()) FSession.AddToSelection(outcome.IndexFiles);
    return outcome;
}

void TMainUseCases::Reset() {
    FSession.Reset();
}

std::vector<std::string> TMainUseCases::KarbuleFilesToSearch() {
    std::vector<std::string> files;
    // The selection lists index files; each name without its extension is the karbule file's, in
    // the same order.
    for (const auto& indexFile : FSession.Selection().IndexFiles)
        files.push_back(RemoveExt(indexFile));
    return files;
}

TRemoveOutcome TMainUseCases::Remove(const std::vector<std::string>& paths) {
    return FSession.Remove(paths);
}

void TMainUseCases::ResetProgress(const std::vector<std::string>& karbuleFiles) {
    FSession.ResetProgress(karbuleFiles);
}

TCollectionsView TMainUseCases::Collections(bool pondered) {
    return ViewCollections(FSession, pondered);
}
