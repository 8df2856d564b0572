#pragma once

#include "format/StringList.h"
#include "pick/PickCache.h"
#include "search/KarbuleMatcher.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace karbules {

// One karbule a search found: a text between two separator lines (or the
// start or end of its file) with a line the pattern matches.
struct TSearchMatch {
    const std::string& KarbuleFile;
    std::size_t FileIndex = 0;   // of KarbuleFile in the files searched
    TFileIdentity Identity;      // the file as it was searched
    std::uint64_t Offset = 0;    // where ReadFoundKarbule finds it again
    std::uint64_t FirstLine = 0; // the number of its first line, from 1
    const TStringList& Lines;    // ROT13 decoded for "-o" files
};

// Bytes read of all the files, against their sizes when the search began.
struct TSearchProgress {
    std::uint64_t DoneBytes = 0;
    std::uint64_t TotalBytes = 0;
};

// What a search tells as it goes, on the thread that runs it.
struct TSearchEvents {
    // Each match in file order; returning false ends the search.
    std::function<bool(const TSearchMatch&)> OnMatch;
    // Now and then (each megabyte or so) and after each file; may be unset.
    std::function<void(const TSearchProgress&)> OnProgress;
    // A file that cannot be searched (missing, unreadable, a line longer
    // than the line cap), with the reason; the search goes on with the next
    // file. Unset: the error is thrown and ends the search.
    std::function<void(const std::string& karbuleFile, const std::string& reason)> OnFileError;
};

struct TSearchOutcome {
    std::uint64_t Matches = 0;
    std::size_t FailedFiles = 0;
    bool Stopped = false; // by the stop token or OnMatch
};

// Every karbule of the files with a line that the matcher matches, in file
// order. Lines end as the reader of picks ends them (CR LF, CR or LF), under
// the same line cap; the text is read once, in time linear in its size, and
// at most a batch of whole karbules is held at a time. The stop token is
// looked at between lines, so a window can end a search on another thread
// at once.
TSearchOutcome SearchKarbules(const std::vector<std::string>& karbuleFiles,
                              const TKarbuleMatcher& matcher, const TSearchEvents& events,
                              std::stop_token stop = {});

// The karbule a search found at offset, read again (decoded for "-o"
// files). Throws when the file is no longer the one searched.
TStringList ReadFoundKarbule(const std::string& karbuleFile, const TFileIdentity& identity,
                             std::uint64_t offset);

} // namespace karbules
