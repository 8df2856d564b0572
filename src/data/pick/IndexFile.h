#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace karbules {

// The index of C:\data\art is C:\data\art.ndx: the full name plus ".ndx".
std::string IndexFileName(const std::string& karbuleFile);

struct TIndexResult {
    std::string IndexFile;        // where the index was (or would have been) written
    std::uint64_t Separators = 0; // 0: no index was written
};

// Builds the index of one karbule file in a single streaming pass: the
// 0-based number of every line that is exactly "%", in decimal, each followed
// by CR LF. A file without separators gets no index file, and neither does
// one whose separators hold no text between them (see KarbuleTexts.h). An existing index
// is replaced whole only once the new one is complete.
TIndexResult CreateIndex(const std::string& karbuleFile);
// The same with the index written to indexFile, wherever that lies.
TIndexResult CreateIndex(const std::string& karbuleFile, const std::string& indexFile);

// Builds the indexes of several karbule files in order, calling onEach
// (file, result) as each is built, and puts them in place in batches: all of
// a batch written first, then synced and renamed together. A failure stops
// at that file; the indexes built before it are still put in place.
std::vector<TIndexResult>
CreateIndexes(const std::vector<std::string>& karbuleFiles,
              const std::function<void(const std::string&, const TIndexResult&)>& onEach);

} // namespace karbules
