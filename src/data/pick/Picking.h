#pragma once

#include "format/StringList.h"
#include "pick/FileList.h"
#include "pick/Random.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <cstdint>
#include <string>

namespace karbules {

// Where a karbule file's walk stands: the index line due next (-1: the top
// of the file) and the round, 0 to 24, that line belongs to.
struct TProgress {
    std::int32_t Index = -1;
    std::int32_t Round = 0;
};

inline constexpr std::int32_t Rounds = 25;

struct TPickResult {
    TStringList Lines;       // the karbule's lines, bytes as stored (ROT13 decoded)
    std::string KarbuleFile; // also the name of its progress section
    TProgress Shown;         // the progress that chose this karbule
    TProgress Next;          // the progress stored for the next pick
};

// Swaps the letters A-M with N-Z and a-m with n-z; every other byte stays.
std::string Rot13(std::string text);

// True when the last two characters of a karbule file's path are "-o", in
// either letter case.
bool IsRot13File(const std::string& karbuleFile);

// The selection cut down to the ROT13 files, each keeping the weight it has
// in the whole selection. Without readable weights (a value missing or out
// of range, or a total that is no positive 32-bit number) the cut is picked
// from uniformly: its TotalKarbules is -1.
TFileList Rot13Files(const TFileList& list);

// The position of the index file to pick from: weighted by the running
// values when pondered (and the total is not negative), else uniform.
int ChooseIndexPosition(const TFileList& list, bool pondered, TRandom& random,
                        const std::string& iniFileName);

// Brings a stored progress into the walk: an Index below -1 counts as -1, a
// Round outside 0..24 as 0, and an Index past the last index line moves on
// to the start of the next round that has a line.
TProgress ProgressInRange(TProgress progress, std::size_t indexLines);

// The progress after showing the karbule of `shown`; throws when the next
// position would not fit the stored 32-bit number.
TProgress Advance(TProgress shown, std::size_t indexLines);

// How a progress section's name is matched: where paths are case-sensitive,
// the walks of two files whose paths differ only in letter case are kept
// apart; on Windows such paths name one file, and it has one walk.
inline constexpr TSectionMatch ProgressMatch =
    NativePathRule == TPathRule::Windows ? TSectionMatch::AnyCase : TSectionMatch::Exact;

// The section that holds a karbule file's walk: the one of exactly its path;
// when there is none, one whose name differs only in case (written by an
// older version, or by hand), unless that name leads to another file that
// exists; else its path, for a walk not begun. Walks are always stored under
// the file's exact path.
std::string ProgressSection(const TIniFile& ini, const std::string& karbuleFile);

TProgress ReadProgress(const TIniFile& ini, const std::string& karbuleFile);

// One pick, without storing anything: chooses an index file and reads the
// karbule due in its karbule file; Next holds the progress to store once the
// karbule is shown. The list must not be empty. The chosen file's index is
// built again first when stale (see UsableIndex); an index line that leads
// past the end of the karbule file is an error. A place that holds no text
// (a separator followed by another or by the end of the file) is passed
// over in the same pick, as if it had taken its turn: Shown is the place
// whose text is shown. When only the top of the file holds text, the top
// is shown in every pass. A file without any text is an error.
TPickResult PickKarbule(const std::string& iniFileName, const TFileList& list, bool pondered,
                        TRandom& random);
// The same with the settings already read, so that a command parses them once.
TPickResult PickKarbule(const TIniFile& ini, const TFileList& list, bool pondered, TRandom& random);

// Stores the advanced progress of a pick ("Index", then "Round", as one
// replacement of the settings file). A karbule shown stays shown when this
// fails; its progress is then not advanced.
void StoreProgress(TIniFile& ini, const TPickResult& pick);
// The same through a settings file read for this alone.
void StoreProgress(const std::string& iniFileName, const TPickResult& pick);

// The karbule that follows the separator on line `separatorLine` of the file
// (-1 or below: the top of the file), up to the next separator.
TStringList ReadKarbule(const std::string& karbuleFile, std::int64_t separatorLine, bool rot13);

// What the notification at login says when no karbule file is selected (the
// window and the terminal word it with texts of their own).
inline const char* const NoKarbuleFilesCaption = N_("No karbule files");
inline const char* const NoKarbuleFilesText = N_(
    "There is no karbule files selected. To add files to the karbule files list, first create an "
    "index for each file using \"File/Create indexes\" and then select the all the indexes you "
    "want to use with \"File/Select karbule files\".");

} // namespace karbules
