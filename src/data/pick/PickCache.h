#pragma once

#include "os/FileStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace karbules {

// Where every MarkEvery-th line of one file starts (TLineReader marks) and
// how many lines it has, valid while the file keeps its identity.
struct TLineMarks {
    bool Known = false;
    TFileIdentity Identity;
    std::uint64_t Lines = 0;
    std::vector<std::uint64_t> Marks; // Marks[i]: the mark of line i * MarkEvery
    // Made while this process wrote the file whole (an index just built):
    // kept although the file changed lately, since what it holds is known.
    // Not itself stored.
    bool Written = false;

    bool Fits(const TFileStatus& status) const {
        return Known && Identity == TFileIdentity::Of(status);
    }
};

// What an index was built from: its karbule file's identity when the build
// opened it. While the karbule file keeps that identity the index fits it,
// whatever its modification time was set to afterwards.
struct TIndexOrigin {
    bool Known = false;
    TFileIdentity Karbule;
};

// What speeds up picks from one karbule file: the marks of the karbule file
// and of its index, and the origin of that index. Kept per user, one small
// file per karbule file, in PickCacheFolder(); losing it costs only time
// (an index without a known origin is judged by its modification time).
// Each part of marks is trusted only while its file's identity matches, and
// every use still checks the line it reaches.
struct TPickCache {
    std::string KarbuleFile;
    std::string IndexFile;
    TLineMarks Karbule;
    TLineMarks Index;
    TIndexOrigin Origin; // of IndexFile
};

// karbules in CacheHome() (UserFolders.h): ~/.cache/karbules unless
// $XDG_CACHE_HOME says otherwise.
std::string PickCacheFolder();

// The stored record of karbuleFile; parts that are missing, damaged or made
// for another index file come back unknown. Never fails.
TPickCache LoadPickCache(const std::string& karbuleFile, const std::string& indexFile);

// Writes the record through a temporary file and a rename; a checksum, not a
// sync, guards it. Marks of files changed lately are left unknown, unless
// they were Written. Failures
// are ignored: the next pick scans again.
void StorePickCache(const TPickCache& cache);

// Where StorePickCache writes its temporary files, each held locked while it
// is written: a folder of their own beside the records, there only while a
// write is under way or a killed one left something.
std::string PickCacheTemporaryFolder();

// Removes the temporary files that killed writes left, never one that a
// live write holds; cheap when there is none. Every pick calls it.
void RemoveAbandonedPickCacheFiles();

} // namespace karbules
