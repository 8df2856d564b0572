#pragma once

#include "FileList.h"

#include <string>

namespace karbules {

// An index made before its karbule file last changed points at the wrong
// lines. True when the karbule file (RemoveExt of the index's path, links
// followed) is newer than the index; false when either cannot be looked at,
// so that the pick reports a missing file as it always has.
bool IndexIsStale(const std::string& indexFile);

// Rebuilds, in the usual atomic way, the index of every listed karbule file
// that changed after it was indexed; returns how many were rebuilt. Only
// indexes named after their karbule file are rebuilt. Throws when a changed
// file no longer holds a separator, or its index cannot be written.
int RefreshStaleIndexes(const TFileList& list);

} // namespace karbules
