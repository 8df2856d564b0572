#pragma once

#include "pick/PickCache.h"

#include <optional>
#include <string>

namespace karbules {

// The index a pick reads for one selected index file, with the cache record
// that goes with it.
struct TUsableIndex {
    std::string IndexFile;
    TPickCache Cache;
};

// Where a karbule file is indexed when the folder of its own index may not
// be written: the user's collections folder, where `add` indexes such
// files, under the karbule file's full path.
std::string PersonalIndexFile(const std::string& karbuleFile);

// The index to pick from for a selected index file, built again first when
// its karbule file (RemoveExt of the path, links followed) changed after it
// was built. Changed means another identity than the one recorded when this
// program built the index (size, modification and change time, inode), or,
// for an index made elsewhere and so without that record, a modification
// time later than the index's.
//
// A stale index is rebuilt in place when its folder may be written; else
// the user's own index (PersonalIndexFile) is used, built or rebuilt when it
// is missing or stale too, while the selection goes on naming the index
// beside the file. Only an index named after its karbule file is looked at,
// and one whose files cannot be looked at is left for the pick to report.
// Throws when a changed file no longer holds a separator or any text, or
// the index cannot be written.
TUsableIndex UsableIndex(const std::string& indexFile);

// Builds the index again, whatever its times say, where UsableIndex would
// (in place, else the user's own index), and gives the index to use: for an
// index whose line names no separator. Nothing when the index is not one
// named after its karbule file, or the karbule file cannot be looked at;
// throws as UsableIndex does.
std::optional<TUsableIndex> RebuildIndex(const std::string& indexFile);

} // namespace karbules
