#pragma once

#include <cstdint>
#include <string>

// What the window's commands report in the status line and in boxes, in the
// words of the Linux window and in the user's language.
std::wstring NothingSelectedCaption();
std::wstring NothingSelectedText();
std::wstring NothingSelectedStatus();
// "The file\r<path>\rdon't appear to be a karbule file": the box breaks at CR.
std::wstring NotAKarbuleFileText(const std::wstring& karbuleFile);
std::wstring CreatedIndexesText(int count);
std::wstring SelectedIndexFilesText(int count);
std::wstring AppendedToFavoritesText(const std::wstring& favoritesFile);
std::wstring ShowingFavoritesText(const std::wstring& favoritesFile);
std::wstring ShowingKarbuleText(const std::wstring& karbuleFile);
// The note above the favourites when earlier ones were left out, each size
// in megabytes rounded up.
std::wstring FavoritesLeftOutText(std::uint64_t shownBytes, std::uint64_t fileBytes);
