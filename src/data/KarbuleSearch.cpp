#include "KarbuleSearch.h"

#include "KarbuleError.h"
#include "Picking.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace karbules {

namespace {

constexpr std::size_t PieceSize = 8u << 20;
constexpr std::size_t npos = std::string::npos;

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The separator line ("%" alone) that starts at or after from, a line start,
// in text whose lines end at LF; npos when there is none.
std::size_t NextSeparator(const char* d, std::size_t from, std::size_t size) {
    if (from < size && d[from] == '%' && (from + 1 == size || d[from + 1] == '\n')) return from;
    const std::string_view text(d, size);
    for (std::size_t at = text.find("\n%", from); at != npos; at = text.find("\n%", at + 1)) {
        const std::size_t s = at + 1;
        if (s + 1 == size || d[s + 1] == '\n') return s;
    }
    return npos;
}

// The start of the line after the one that starts at `line`, by the
// original line ends (CR LF counts as one).
std::size_t AfterLine(const char* raw, std::size_t line, std::size_t size) {
    for (std::size_t i = line; i < size; ++i) {
        if (raw[i] == '\r') return (i + 1 < size && raw[i + 1] == '\n') ? i + 2 : i + 1;
        if (raw[i] == '\n') return i + 1;
    }
    return size;
}

// The lines of raw[from, to) by the reader's rule; a line end at the very
// end opens no further line.
TStringList SplitKarbule(const char* raw, std::size_t from, std::size_t to) {
    TStringList lines;
    std::size_t start = from;
    while (start < to) {
        std::size_t end = start;
        while (end < to && raw[end] != '\r' && raw[end] != '\n')
            ++end;
        lines.emplace_back(raw + start, end - start);
        start = AfterLine(raw, start, to);
    }
    return lines;
}

// Searches complete karbules held in memory: raw as stored (decoded), and
// lines, the same bytes with every CR turned into LF for the matcher.
class TPieceSearch {
public:
    TPieceSearch(const TKarbuleMatcher& matcher, const TKarbuleSink& onMatch)
        : FMatcher(matcher), FOnMatch(onMatch) {}

    bool Run(const char* raw, const char* lines, std::size_t size) {
        std::size_t pos = 0;
        while (pos < size) {
            const std::size_t match = FMatcher.Find(lines, pos, size);
            if (match == npos) return true;
            std::size_t start = pos;
            std::size_t separator = NextSeparator(lines, start, size);
            // Walk to the karbule that holds the match; a match on a
            // separator line itself belongs to no karbule.
            while (separator != npos && separator + 1 < match) {
                start = AfterLine(raw, separator, size);
                separator = NextSeparator(lines, start, size);
            }
            const std::size_t end = separator == npos ? size : separator;
            if (match < end && !Confirm(raw, start, end)) return false;
            pos = separator == npos ? size : AfterLine(raw, separator, size);
        }
        return true;
    }

private:
    // The matcher saw lines cut at every CR; the karbule's own lines decide.
    bool Confirm(const char* raw, std::size_t from, std::size_t to) {
        const TStringList karbule = SplitKarbule(raw, from, to);
        for (const auto& line : karbule)
            if (FMatcher.MatchesLine(line.data(), line.size())) return FOnMatch(karbule);
        return true;
    }

    const TKarbuleMatcher& FMatcher;
    const TKarbuleSink& FOnMatch;
};

// Where the last separator's line ends, if the piece holds one whose line
// end is complete: the piece can be cut there. npos otherwise.
std::size_t CutPoint(const std::string& raw, const std::string& lines) {
    std::size_t at = lines.rfind("\n%\n");
    while (at != npos) {
        const std::size_t end = at + 2; // the separator's line end
        if (raw[end] == '\n') return end + 1;
        if (end + 1 < raw.size()) return raw[end + 1] == '\n' ? end + 2 : end + 1;
        if (at == 0) return npos;
        at = lines.rfind("\n%\n", at - 1);
    }
    return npos;
}

} // namespace

TKarbuleMatcher::TKarbuleMatcher(const std::string& pattern, bool ignoreCase) {
    const int flags = REG_EXTENDED | REG_NEWLINE | (ignoreCase ? REG_ICASE : 0);
    const int error = ::regcomp(&FRegex, pattern.c_str(), flags);
    if (error == 0) return;
    char text[256];
    ::regerror(error, &FRegex, text, sizeof text);
    throw EBadPattern("'" + pattern + "' is no valid pattern: " + text);
}

TKarbuleMatcher::~TKarbuleMatcher() {
    ::regfree(&FRegex);
}

bool TKarbuleMatcher::MatchesLine(const char* data, std::size_t size) const {
    regmatch_t match{0, static_cast<regoff_t>(size)};
    return ::regexec(&FRegex, data, 1, &match, REG_STARTEND) == 0;
}

std::size_t TKarbuleMatcher::Find(const char* data, std::size_t from, std::size_t size) const {
    regmatch_t match{static_cast<regoff_t>(from), static_cast<regoff_t>(size)};
    if (::regexec(&FRegex, data, 1, &match, REG_STARTEND) != 0) return npos;
    return static_cast<std::size_t>(match.rm_so);
}

bool SearchKarbuleFile(const std::string& karbuleFile, const TKarbuleMatcher& matcher,
                       const TKarbuleSink& onMatch) {
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(karbuleFile.c_str(), "rb"));
    if (!file) RaiseCannotOpen(karbuleFile, errno);
    const bool rot13 = IsRot13File(karbuleFile);
    TPieceSearch search(matcher, onMatch);
    std::string raw;
    std::string lines;
    bool atEnd = false;
    while (!atEnd) {
        const std::size_t had = raw.size();
        raw.resize(had + PieceSize);
        const std::size_t got = std::fread(raw.data() + had, 1, PieceSize, file.get());
        if (got < PieceSize && std::ferror(file.get()))
            RaiseFileError("Cannot read file", karbuleFile, errno);
        raw.resize(had + got);
        atEnd = got < PieceSize;
        if (rot13) {
            const std::string decoded = Rot13(raw.substr(had));
            std::copy(decoded.begin(), decoded.end(),
                      raw.begin() + static_cast<std::ptrdiff_t>(had));
        }
        const bool hasCr = std::memchr(raw.data(), '\r', raw.size()) != nullptr;
        if (hasCr) {
            lines = raw;
            std::replace(lines.begin(), lines.end(), '\r', '\n');
        }
        const std::string& view = hasCr ? lines : raw;
        const std::size_t cut = atEnd ? raw.size() : CutPoint(raw, view);
        if (cut == npos) continue; // one long karbule: read on
        if (!search.Run(raw.data(), view.data(), cut)) return false;
        raw.erase(0, cut);
    }
    return true;
}

} // namespace karbules
