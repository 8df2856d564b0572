#pragma once

#include "format/StringList.h"
#include "store/IniFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace karbules {

// The weight table has room for this many files.
inline constexpr int MaxIndexFiles = 1025;

// The selected index files and their running weights, as the picker needs
// them; both lists always have the same length.
struct TFileList {
    TStringList IndexFiles;
    TStringList CumulativeValues; // decimal text, as stored
    std::int32_t TotalKarbules = -1;
};

// Reads "Total karbules", "Count" and the first Count pairs of "File" and
// "Value" ("<Error>" for a missing one; one that reads as an integer comes
// back in decimal). A Count beyond the weight table is cut to
// MaxIndexFiles, and *warning then says so (else it is emptied); the total
// is then that of the files kept, so that a pick uses them.
TFileList LoadFileList(const TIniFile& ini, std::string* warning);

// The first position among 0..n-1 that holds the largest weight; 0 when n is 0.
int IndexOfLargest(const std::vector<std::int64_t>& weights, int n);

// Up to this many files, the floor is 5 % of the total.
inline constexpr std::size_t FloorOfFivePercentFiles = 20;

// Lifts the weights of small files to a floor. Up to FloorOfFivePercentFiles
// files, every weight below 5 % of the total is lifted to it, each time
// taking the difference from the weight that is largest at that moment.
// With more files the floor is the smaller of 5 % and half an even share
// (total / (2 * files)); the weights below it are lifted to it and the cost
// is taken from the weights above it in proportion to how far each stands
// above the floor, so that the sum stays the same, no weight ends below 1
// (given none was), and a larger weight never ends below a smaller one.
std::vector<std::int64_t> LiftToFloor(std::vector<std::int64_t> weights, std::int64_t total);

// Replaces the selection: counts the lines of every index file (nothing is
// changed when one cannot be read or is empty), weighs them and writes "Count", then
// "Value"i and "File"i for each position, then "Total karbules", as one
// replacement of the settings file.
TFileList SelectKarbuleFiles(TIniFile& ini, const std::vector<std::string>& indexFiles);

} // namespace karbules
