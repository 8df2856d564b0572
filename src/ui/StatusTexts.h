#pragma once

#include <QString>
#include <cstdint>

// What the main window's commands report in its status line and boxes,
// translated with the window's other texts.

// The window's words for a pick with no karbule file selected: the box,
// then the status line.
QString NothingSelectedCaption();
QString NothingSelectedText();
QString NothingSelectedStatus();

// "The file\r<path>\rdon't appear to be a karbule file": the message box
// breaks its lines at CR.
QString NotAKarbuleFileText(const QString& karbuleFile);
QString CreatedIndexesText(int count);
QString SelectedIndexFilesText(int count);
QString AddedCollectionsText(int count);
QString AppendedToFavoritesText(const QString& favoritesFile);
QString ShowingFavoritesText(const QString& favoritesFile);
// The note above the favourites shown when the earlier ones of a file of
// fileBytes were left out and shownBytes of it are shown; each size in
// megabytes, rounded up.
QString FavoritesLeftOutText(std::uint64_t shownBytes, std::uint64_t fileBytes);
