#pragma once

#include <cstddef>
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

// How a pattern reads the text: one character a byte (Latin-1), as the files
// hold them, or UTF-8, where "." is one character and ignoring case folds
// beyond ASCII.
enum class TPatternEncoding { Latin1, Utf8 };

// What a search looks for.
struct TSearchQuery {
    std::string Pattern; // an extended regular expression (POSIX syntax)
    bool IgnoreCase = false;
    TPatternEncoding Encoding = TPatternEncoding::Latin1;
};

// An extended regular expression matched against the lines of karbules: a
// match lies within one line, and "^" and "$" match at the start and end of
// each line. RE2 runs it: linear in the text, and fast enough to stand
// beside grep.
class TKarbuleMatcher {
public:
    // Throws EBadPattern for a pattern RE2 cannot read.
    explicit TKarbuleMatcher(const TSearchQuery& query);
    ~TKarbuleMatcher();
    TKarbuleMatcher(const TKarbuleMatcher&) = delete;
    TKarbuleMatcher& operator=(const TKarbuleMatcher&) = delete;

    // True when the pattern matches somewhere in the text given, within one
    // of its lines (ending at LF).
    bool MatchesLine(const char* data, std::size_t size) const;

    // Where the first match in data[from, size) starts, lines ending at LF;
    // npos when there is none. data[from - 1], if any, must end a line.
    std::size_t Find(const char* data, std::size_t from, std::size_t size) const;

    const TSearchQuery& Query() const { return FQuery; }

private:
    TSearchQuery FQuery;
    std::unique_ptr<re2::RE2> FRegex;
};

} // namespace karbules
