#pragma once

#include "format/StringList.h"
#include "text/UsualFunctions.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace karbules {

// Appends one entry to the favourites file: every line followed by CR LF,
// then three empty lines. The file is created when missing and only ever
// grown: what it held before is never touched, even when a write fails.
// An append is all or nothing, also when the process is killed: its
// length before is noted in the program's own folder first, and an entry
// left torn is cut off again at the next append or show of that file,
// unless the file was written again since (see TAppendRecord).
// A file of another user in a folder others may write to, and a link
// planted there, are refused (see OpenFileForWriting).
// Of the folders, only the program's own per-user folder (UserDataFolder)
// is made when missing: a folder the user chose is the user's to make.
void AppendToFavorites(const std::string& favoritesFile, const TStringList& lines);

// How much of the favourites file "Show favorites" reads at most.
inline constexpr std::size_t FavoritesShownBytes = std::size_t(4) << 20;

struct TFavoritesView {
    TStringList Lines;
    std::uint64_t FileBytes = 0;
    std::uint64_t LeftOutBytes = 0; // before the first entry shown; 0 when all is shown
};

// The favourites file's lines by the text rule of LoadStringList, but of a
// larger file only the entries that start in its last maxBytes, so that a
// file of any size costs about maxBytes of memory. A torn append is cut off
// first. Throws "Cannot open file <path>: <reason>" (ECannotOpen).
TFavoritesView ReadFavorites(const std::string& favoritesFile,
                             std::size_t maxBytes = FavoritesShownBytes);

// True when the path's extension is ".txt" in any letter case, so the
// desktop's program for text files opens it; other paths go to the editor.
bool HasTxtExtension(const std::string& path, TPathRule rule = NativePathRule);

// "Favorites.txt" in the folder, joined by the platform's path rule. Which
// folder holds it when the settings name no file: DefaultFavoritesFile.
std::string FavoritesFileIn(const std::string& folder, TPathRule rule = NativePathRule);

} // namespace karbules
