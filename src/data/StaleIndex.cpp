/*
 * Finds indexes older than the karbule file they were made from and rebuilds them. Staleness rests
 * on modification times alone, and the refresh goes through the list in order, so an exception
 * leaves the indexes before it rebuilt and those after it untouched.
 */
#include "StaleIndex.h"

#include "IndexFile.h"
#include "KarbuleError.h"
#include "UsualFunctions.h"

#include <sys/stat.h>

namespace karbules {

namespace {

bool ModifiedAt(const std::string& path, struct timespec& when) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    when = info.st_mtim;
    return true;
}

// Nanoseconds count only within the same second; equal times are not later, so such an index
// counts as fresh.
bool Later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

} // namespace

bool IndexIsStale(const std::string& indexFile) {
    struct timespec karbuleTime {};
    struct timespec indexTime {};
    return ModifiedAt(RemoveExt(indexFile), karbuleTime) && ModifiedAt(indexFile, indexTime) &&
           Later(karbuleTime, indexTime);
}

int RefreshStaleIndexes(const TFileList& list) {
    int rebuilt = 0;
    for (const auto& indexFile : list.IndexFiles) {
        const std::string karbuleFile = RemoveExt(indexFile);
        // The name is compared first, which spares two stat calls for an index that would not be
        // rebuilt anyway.
        if (IndexFileName(karbuleFile) != indexFile || !IndexIsStale(indexFile)) continue;
        if (CreateIndex(karbuleFile).Separators == 0)
            throw EKarbuleError("The karbule file " + karbuleFile +
                                " changed and holds no separator any more; its index " + indexFile +
                                " was left as it was");
        ++rebuilt;
    }
    return rebuilt;
}

} // namespace karbules
