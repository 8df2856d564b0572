#pragma once

#include "format/StringList.h"
#include "pick/Random.h"

#include <cstdint>
#include <string>
#include <vector>

namespace karbules {

struct TDirectPick {
    TStringList Lines; // ROT13 decoded for "-o" files
    std::string KarbuleFile;
};

// Draws karbules straight from karbule files, without index, selection or
// progress: a file (weighted by its number of karbules when pondered, else
// each alike), then any of its karbules alike. The files are scanned once,
// when it is made; that throws when one cannot be read or holds no separator.
class TDirectPicker {
public:
    explicit TDirectPicker(std::vector<std::string> karbuleFiles);

    TDirectPick Pick(bool pondered, TRandom& random) const;

private:
    std::vector<std::string> FFiles;
    std::vector<std::vector<std::uint64_t>> FSeparators; // line numbers, per file
    std::size_t FKarbules = 0;
};

} // namespace karbules
