#pragma once

#include "format/StringList.h"
#include "pick/Collections.h"
#include "pick/FileList.h"
#include "pick/Picking.h"
#include "pick/Random.h"
#include "store/IniFile.h"
#include "store/Settings.h"
#include "store/SettingsLock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace karbules {

// A length filter draws at most this often before it gives up.
inline constexpr int MaxFilterDraws = 200;

// How a Next picks.
struct TNextRequest {
    // Weighted by each file's number of karbules, or every file alike;
    // unset: as "Pondered probability" in the settings file says.
    std::optional<bool> Pondered;
    // Only the ROT13 ("-o") files, each with the weight it has in the whole
    // selection.
    bool Rot13Only = false;
    // The karbules to show; unset: every one. One it refuses still takes
    // its turn in the walk.
    std::function<bool(const TStringList& lines)> Fits;
};

enum class TNextStatus { Picked, NothingSelected, NothingFits };

struct TNextOutcome {
    TNextStatus Status = TNextStatus::NothingSelected;
    TPickResult Pick; // when Picked
};

// One settings file as a program uses it for its whole run: the window for
// its life, a terminal command or the notification at login for one step.
// The file is read at the first use and again only when its stamp shows
// that another copy changed it; the selection is taken from that reading.
//
// Next is the use case the three share, and its order is what keeps two
// copies from showing one karbule twice or undoing each other's writes:
// a pick still pending is stored; then, under the settings lock, the file
// is read again if another copy changed it, stale indexes are rebuilt and a
// karbule is picked. The pick stays pending, the lock held, until the
// caller has shown it: StorePending then advances the walk and lets go;
// DropPending lets go without storing, so that the same karbule is due
// again. Every other use case that writes stores a pending pick first.
//
// A session ending with a pick pending drops it. Errors are exceptions
// that name the file and the reason.
class TSession {
public:
    // Reads nothing yet: a file that cannot be read fails the first use.
    explicit TSession(std::string iniFileName);
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    const std::string& FileName() const { return FIniFileName; }

    // The selected index files, re-read when another copy changed the file.
    const TFileList& Selection();
    // Says when the file lists more files than can be used; else empty.
    const std::string& SelectionWarning();
    // The files a Next with this request picks from, and whether it weighs
    // them by their number of karbules.
    TFileList Candidates(const TNextRequest& request);
    bool Pondered(const TNextRequest& request);
    // Where a karbule file's walk stands, as last read.
    TProgress Progress(const std::string& karbuleFile);

    // The next karbule, pending with the lock held when Picked.
    TNextOutcome Next(const TNextRequest& request, TRandom& random);
    bool HasPending() const { return FPending.has_value(); }
    // Advances the walk past the pending pick and lets go of the lock, also
    // when the store fails (the karbule shown stays shown, its walk does
    // not move). Nothing without a pending pick.
    void StorePending();
    // Lets go of the lock without storing: the pick was not shown, so what
    // was shown before it is Shown() again.
    void DropPending();

    // What the caller shows: Next records its pick, RecordShown anything
    // else (a text it shows instead). What was shown before is Previous().
    void RecordShown(TStringList lines);
    const TStringList& Shown() const { return FShown; }
    const TStringList& Previous() const { return FPrevious; }
    // The previous karbule shown again: it and the shown one change places.
    const TStringList& ShowPrevious();

    // The selection replaced by these index files (see SelectKarbuleFiles).
    const TFileList& Select(const std::vector<std::string>& indexFiles);
    // Makes the karbule files that paths name usable (see AddCollections),
    // leaving the selection as it is; AddToSelection then appends them.
    TAddOutcome AddCollections(const std::vector<std::string>& paths);
    const TFileList& AddToSelection(const std::vector<std::string>& indexFiles);
    // Takes files out of the selection (see RemoveFromSelection).
    TRemoveOutcome Remove(const std::vector<std::string>& paths);
    // Starts the walk of every karbule file afresh.
    void Reset();
    // Starts the walk of these karbule files afresh.
    void ResetProgress(const std::vector<std::string>& karbuleFiles);

    // Fills in the stored options; a key that is missing keeps the value
    // options holds (see LoadOptions).
    void ReadOptions(TStoredOptions& options);
    void WriteOptions(const TStoredOptions& options);

private:
    // The file as read, read at the first call.
    TIniFile& Ini();
    // The file read again if another copy changed it, and the selection
    // taken from it again when it may differ.
    void Refresh();
    TPickResult Hold(TPickResult pick, std::unique_ptr<TSettingsLock> lock);

    std::string FIniFileName;
    std::optional<TIniFile> FIni;
    TFileList FSelection;
    std::string FSelectionWarning;
    std::optional<TFileStamp> FSelectionStamp; // the reading it was taken from
    std::optional<TPickResult> FPending;
    std::unique_ptr<TSettingsLock> FLock; // held while a pick is pending
    TStringList FShown;
    TStringList FPrevious;
    TStringList FShownBeforePick; // what DropPending puts back
    TStringList FPreviousBeforePick;
};

} // namespace karbules
