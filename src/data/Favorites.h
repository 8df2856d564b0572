#pragma once

#include "StringList.h"
#include "UsualFunctions.h"

#include <string>

namespace karbules {

// Appends one entry to the favourites file: every line followed by CR LF,
// then three empty lines. The file is created when missing and only ever
// grown: what it held before is never touched, even when a write fails.
// Of the folders, only the program's own per-user folder (UserDataFolder)
// is made when missing: a folder the user chose is the user's to make.
void AppendToFavorites(const std::string& favoritesFile, const TStringList& lines);

// True when the path's extension is ".txt" in any letter case, so the
// desktop's program for text files opens it; other paths go to the editor.
bool HasTxtExtension(const std::string& path, TPathRule rule = NativePathRule);

// "Favorites.txt" in the folder, joined by the platform's path rule. Which
// folder holds it when the settings name no file: DefaultFavoritesFile.
std::string FavoritesFileIn(const std::string& folder, TPathRule rule = NativePathRule);

std::string AppendedToFavoritesText(const std::string& favoritesFile);
std::string ShowingFavoritesText(const std::string& favoritesFile);

} // namespace karbules
