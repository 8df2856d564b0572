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
// progress: a file (weighted by its number of texts when pondered, else each
// alike), then any of its texts alike; an empty place between separators is
// never drawn. The files are scanned once, when it is made; that throws when
// one cannot be read, holds no separator or no text.
class TDirectPicker {
public:
    explicit TDirectPicker(std::vector<std::string> karbuleFiles);

    TDirectPick Pick(bool pondered, TRandom& random) const;

private:
    std::vector<std::string> FFiles;
    std::vector<std::vector<std::int64_t>> FTexts; // per file, see TKarbuleTexts::After
    std::size_t FKarbules = 0;
};

} // namespace karbules
