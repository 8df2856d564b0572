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
// Every face renders this model; each use case that reads or writes the
// settings, the selection or the walk is here once. The file is read at the
// first use and again only when its stamp shows that another copy changed
// it; the selection is taken from that reading.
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
// The options (the "General" keys a window keeps: favourites, check items,
// the user's options, text size, place) are held here for the session's
// life: read once, at the first use, and written only by WriteOptions, which
// the window calls at its end. What the window changes meanwhile (in
// Options, its menus or the zoom) applies at once to its own picks; another
// copy (karbules-cli, --notify, a second window) reads the file and so sees
// the options as the window last wrote them, until it ends. The walk and the
// selection, by contrast, reach the file as soon as they change.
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
    // them by their number of karbules: as the request says, else as the
    // held options do.
    TFileList Candidates(const TNextRequest& request);
    bool Pondered(const TNextRequest& request);
    // The karbule files of the candidates, in order: what a search reads.
    std::vector<std::string> KarbuleFiles(const TNextRequest& request = {});
    // Where a karbule file's walk stands, as last read.
    TProgress Progress(const std::string& karbuleFile);

    // The next karbule, pending with the lock held when Picked.
    TNextOutcome Next(const TNextRequest& request, TRandom& random);
    // A karbule straight from these karbule files, outside the selection
    // and the walk: nothing is pending, nothing stored (see TDirectPicker).
    TNextOutcome NextFrom(const std::vector<std::string>& karbuleFiles, const TNextRequest& request,
                          TRandom& random);
    bool HasPending() const { return FPending.has_value(); }
    // Advances the walk past the pending pick and lets go of the lock, also
    // when the store fails (the karbule shown stays shown, its walk does
    // not move). Nothing without a pending pick.
    void StorePending();
    // Lets go of the lock without storing: the pick was not shown, so what
    // was shown before it is Shown() again.
    void DropPending();

    // What the caller shows, as bytes: Next records its pick, RecordShown
    // anything else (a text it shows instead); either way what was shown
    // becomes Previous(). RestateShown replaces the shown lines as the face
    // lays them out (a window that wraps a long line shows it as several),
    // so that Previous() brings back what was on the screen.
    void RecordShown(TStringList lines);
    void RestateShown(TStringList lines);
    const TStringList& Shown() const { return FShown; }
    const TStringList& Previous() const { return FPrevious; }
    // The previous karbule shown again: it and the shown one change places.
    const TStringList& ShowPrevious();

    // The selection replaced by these index files (see SelectKarbuleFiles).
    const TFileList& Select(const std::vector<std::string>& indexFiles);
    // Makes the karbule files that paths name usable, leaving out those
    // already selected (see AddCollections), and appends their indexes to
    // the selection; nothing is written when none was made usable.
    TAddOutcome Add(const std::vector<std::string>& paths);
    // The second step of Add: these index files appended to the selection.
    const TFileList& AddToSelection(const std::vector<std::string>& indexFiles);
    // Takes files out of the selection (see RemoveFromSelection).
    TRemoveOutcome Remove(const std::vector<std::string>& paths);
    // Starts the walk of every karbule file afresh.
    void Reset();
    // Starts the walk of these karbule files afresh.
    void ResetProgress(const std::vector<std::string>& karbuleFiles);

    // Indexes the karbule files, each beside itself (see CreateIndexes),
    // telling notKarbuleFile of each that holds no karbule as it comes;
    // gives how many were indexed. Touches no settings.
    static int CreateIndexes(const std::vector<std::string>& karbuleFiles,
                             const std::function<void(const std::string&)>& notKarbuleFile);

    // Reads the stored options anew over the values options holds (a key
    // that is missing keeps it, see LoadOptions), holds them and gives them
    // back in options. When the file cannot be read, options stays as it
    // was and is held as it is, so that a window goes on with its defaults.
    void ReadOptions(TStoredOptions& options);
    // The options held, read over the record's defaults at the first use.
    // A face changes them here; they reach the file with WriteOptions.
    TStoredOptions& Options();
    // Writes the held options, or these, which are then held.
    void WriteOptions();
    void WriteOptions(const TStoredOptions& options);

private:
    // The first step of Add: the files made usable, the selection as it was.
    TAddOutcome AddCollections(const std::vector<std::string>& paths);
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
    TStoredOptions FOptions;
    bool FOptionsHeld = false; // read, or tried, once
    std::optional<TPickResult> FPending;
    std::unique_ptr<TSettingsLock> FLock; // held while a pick is pending
    TStringList FShown;
    TStringList FPrevious;
    TStringList FShownBeforePick; // what DropPending puts back
    TStringList FPreviousBeforePick;
};

} // namespace karbules
