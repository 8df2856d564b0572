#pragma once

#include "StringList.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace re2 {
class RE2;
}

namespace karbules {

// A pattern that is no valid extended regular expression.
class EBadPattern : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An extended regular expression (POSIX syntax, over bytes) matched against
// the lines of karbules: a match lies within one line, and "^" and "$" match
// at the start and end of each line. RE2 runs it: linear in the text, and
// fast enough to stand beside grep.
class TKarbuleMatcher {
public:
    TKarbuleMatcher(const std::string& pattern, bool ignoreCase);
    ~TKarbuleMatcher();
    TKarbuleMatcher(const TKarbuleMatcher&) = delete;
    TKarbuleMatcher& operator=(const TKarbuleMatcher&) = delete;

    // True when the pattern matches somewhere in the text given, within one
    // of its lines.
    bool MatchesLine(const char* data, std::size_t size) const;

    // Where the first match in data[from, size) starts, lines ending at LF;
    // npos when there is none.
    std::size_t Find(const char* data, std::size_t from, std::size_t size) const;

    const std::string& Pattern() const { return FPattern; }
    bool IgnoreCase() const { return FIgnoreCase; }

private:
    std::string FPattern;
    bool FIgnoreCase;
    std::unique_ptr<re2::RE2> FRegex;
};

// Receives each matching karbule's lines (ROT13 decoded for "-o" files);
// returning false stops the search.
using TKarbuleSink = std::function<bool(const TStringList& lines)>;

// Calls onMatch for every karbule of the file that has a matching line, in
// file order; lines end as the reader of picks ends them (CR LF, CR or LF).
// Reads the file in large pieces, never whole. False when onMatch stopped it.
bool SearchKarbuleFile(const std::string& karbuleFile, const TKarbuleMatcher& matcher,
                       const TKarbuleSink& onMatch);

} // namespace karbules
