#pragma once

#include "pick/Collections.h"
#include "pick/IndexFile.h"
#include "pick/Picking.h"
#include "pick/Random.h"
#include "session/CollectionsView.h"
#include "session/Session.h"
#include "store/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the main window does with its settings file, the one place of the
// window that reads or writes it: the options at start and end, the next
// karbule with its walk, the selection and the reset. The window only shows
// what comes back and asks the user.
//
// The next karbule is picked under the settings lock, so that no other copy
// of the program picks the same one or undoes a change; it stays pending,
// the lock held, until the window has shown it and StorePending advances its
// walk. Every use case that writes stores a pending pick first. The rules
// live in the core's session; this is the window's view of it.
class TMainUseCases {
public:
    explicit TMainUseCases(std::string iniFileName);
    ~TMainUseCases();
    TMainUseCases(const TMainUseCases&) = delete;
    TMainUseCases& operator=(const TMainUseCases&) = delete;

    const std::string& FileName() const { return FSession.FileName(); }

    // Fills in the stored options (a missing key keeps the value options
    // holds) and reads the selection; warning says when it lists more files
    // than can be used, and is emptied otherwise.
    void ReadOptions(karbules::TStoredOptions& options, std::string& warning);
    void WriteOptions(const karbules::TStoredOptions& options);

    // Nothing when no file is selected, as the file now says (another copy
    // may have changed it); else the pick, pending.
    std::optional<karbules::TPickResult> Next(bool pondered, karbules::TRandom& random);
    bool HasPending() const { return FSession.HasPending(); }
    // Advances the walk past the pending pick and lets go of the lock, also
    // when the store fails. Nothing without a pending pick.
    void StorePending();
    // Lets go of the lock without storing: the pick was not shown.
    void DropPending();

    // Indexes the karbule files, calling each with every file and its result.
    void CreateIndexes(
        const std::vector<std::string>& karbuleFiles,
        const std::function<void(const std::string&, const karbules::TIndexResult&)>& each);
    // The selection replaced by these index files.
    void Select(const std::vector<std::string>& indexFiles);
    // Makes the karbule files that paths name usable, leaving out those
    // already selected, and appends their indexes to the selection.
    karbules::TAddOutcome AddCollections(const std::vector<std::string>& paths);
    // Starts the walk of every karbule file afresh.
    void Reset();

    // The selected karbule files, as the file now says: what a search
    // across the collections reads.
    std::vector<std::string> KarbuleFilesToSearch();
    // Takes files out of the selection, as karbules-cli remove does.
    karbules::TRemoveOutcome Remove(const std::vector<std::string>& paths);
    // Starts the walk of these karbule files afresh, leaving the others.
    void ResetProgress(const std::vector<std::string>& karbuleFiles);
    // The selection with each file's count, chance and walk, as the file now says.
    karbules::TCollectionsView Collections(bool pondered);

private:
    karbules::TSession FSession;
};
