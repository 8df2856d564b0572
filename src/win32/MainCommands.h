#pragma once

#include "format/StringList.h"
#include "pick/Picking.h"
#include "pick/Random.h"
#include "session/Session.h"
#include "store/Settings.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one unit of the Windows window that calls the core: each command's
// use of the settings file, the walk, the indexes and the favourites,
// exactly as the Linux window makes them. The window only shows what comes
// back and asks the user. Paths and texts are the core's UTF-8.
class TMainCommands {
public:
    TMainCommands(std::string iniFileName, std::string executablePath);

    const std::string& IniFileName() const { return FSession.FileName(); }
    // The session itself, for the dialogs that show and change the selection.
    karbules::TSession& Session() { return FSession; }

    // "Startup delay" as a start with Windows reads it before any window:
    // the default when missing or unreadable. Throws when the file cannot
    // be read.
    static std::int32_t StoredStartupDelay(const std::string& iniFileName);

    // The stored options over these defaults (a missing key keeps its
    // default, an unreadable file all of them); warning says when the file
    // lists more files than can be used.
    karbules::TStoredOptions ReadOptions(const karbules::TStoredOptions& defaults,
                                         std::string& warning);
    void WriteOptions(const karbules::TStoredOptions& options);
    std::string DefaultFavoritesFile() const;

    // The next karbule, pending under the settings lock until StorePending
    // (once it is shown) or DropPending; nothing when no file is selected.
    std::optional<karbules::TPickResult> Next(bool pondered);
    void StorePending();
    void DropPending();
    // Anything shown that is no pick (the favourites), and the way back.
    void RecordShown(karbules::TStringList lines);
    const karbules::TStringList& ShowPrevious();

    // Indexes the karbule files; each file without separators is passed to
    // notAKarbuleFile. Gives the number of indexes made.
    int CreateIndexes(const std::vector<std::string>& karbuleFiles,
                      const std::function<void(const std::string&)>& notAKarbuleFile);
    void Select(const std::vector<std::string>& indexFiles);
    void Reset();

    void AppendToFavorites(const std::string& favoritesFile, const karbules::TStringList& lines);
    // The favourites' lines, with a note first when earlier entries were left out.
    karbules::TStringList ReadFavorites(const std::string& favoritesFile);
    void SaveKarbule(const std::string& file, const std::string& bytes);

private:
    karbules::TSession FSession;
    std::string FExecutablePath;
    karbules::TMersenneRandom FRandom;
};
