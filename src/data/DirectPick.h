#pragma once

#include "Random.h"
#include "StringList.h"

#include <string>
#include <vector>

namespace karbules {

struct TDirectPick {
    TStringList Lines; // ROT13 decoded for "-o" files
    std::string KarbuleFile;
};

// One karbule drawn straight from karbule files, without index, selection
// or progress: a file (weighted by its number of karbules when pondered,
// else each alike), then any of its karbules alike. Throws when a file
// cannot be read or holds no separator.
TDirectPick PickFromFiles(const std::vector<std::string>& karbuleFiles, bool pondered,
                          TRandom& random);

} // namespace karbules
