#pragma once

#include <cstdint>
#include <string>

namespace karbules {

// The index of C:\data\art is C:\data\art.ndx: the full name plus ".ndx".
std::string IndexFileName(const std::string& karbuleFile);

struct TIndexResult {
    std::string IndexFile;        // where the index was (or would have been) written
    std::uint64_t Separators = 0; // 0: no index was written
};

// Builds the index of one karbule file in a single streaming pass: the
// 0-based number of every line that is exactly "%", in decimal, each followed
// by CR LF. A file without separators gets no index file. An existing index
// is replaced whole only once the new one is complete.
TIndexResult CreateIndex(const std::string& karbuleFile);

// "The file\r<path>\rdon't appear to be a karbule file"
std::string NotAKarbuleFileText(const std::string& karbuleFile);
inline const char* const NotAKarbuleFileCaption = "Warning";

std::string CreatedIndexesText(int count);

} // namespace karbules
