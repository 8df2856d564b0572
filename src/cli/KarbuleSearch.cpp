#include "KarbuleSearch.h"

#include "KarbuleError.h"
#include "LineScanner.h"
#include "LiteralFilter.h"
#include "Picking.h"
#include "SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <re2/re2.h>
#include <string_view>
#include <unistd.h>

namespace karbules {

namespace {

// Small enough that a piece is still in the cache when it is searched.
constexpr std::size_t PieceSize = 64u << 10;
constexpr std::size_t npos = std::string::npos;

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

// The lines of raw[from, to); a byte 0x00 is an ordinary byte of a karbule.
TStringList SplitKarbule(const char* raw, std::size_t from, std::size_t to) {
    TStringList lines;
    TLineCursor cursor(raw + from, to - from, TTextEnd::AtLastByte);
    for (std::string_view line; cursor.Next(line);)
        lines.emplace_back(line);
    return lines;
}

// The start of the line that holds position at; pos is a line start.
std::size_t LineStart(const char* lines, std::size_t pos, std::size_t at) {
    if (at <= pos) return pos;
    const void* end = ::memrchr(lines + pos, '\n', at - pos);
    return end ? static_cast<std::size_t>(static_cast<const char*>(end) - lines) + 1 : pos;
}

bool IsSeparatorLine(const char* lines, std::size_t start, std::size_t size) {
    return start < size && lines[start] == '%' && (start + 1 == size || lines[start + 1] == '\n');
}

// Searches complete karbules held in memory: raw as stored (decoded), and
// lines, the same bytes with every CR turned into LF for the matcher.
class TPieceSearch {
public:
    TPieceSearch(const TKarbuleMatcher& matcher, const TKarbuleSink& onMatch)
        : FMatcher(matcher), FOnMatch(onMatch), FFilter(matcher.Pattern(), matcher.IgnoreCase()) {}

    // hasCr: lines differs from raw, and holds an empty line after each CR LF.
    bool Run(const char* raw, const char* lines, std::size_t size, bool hasCr) {
        FFilter.Reset();
        std::size_t pos = 0;
        while (pos < size) {
            // Where a match may be: no karbule before it holds one.
            const std::size_t at =
                FFilter.Active() ? FFilter.Find(lines, pos, size) : FMatcher.Find(lines, pos, size);
            if (at == npos) return true;
            // Past a final line end there is no line to match.
            if (at == size && (size == 0 || lines[size - 1] == '\n')) return true;
            const std::size_t line = LineStart(lines, pos, at);
            if (IsSeparatorLine(lines, line, size)) {
                pos = NextLineStart(raw, line, size);
                continue;
            }
            const std::size_t start = KarbuleStart(raw, lines, pos, line, size);
            const std::size_t separator = NextSeparator(lines, line, size);
            const std::size_t end = separator == npos ? size : separator;
            // A literal is only a hint; a match the pattern found stands,
            // unless it may lie on an empty line a CR LF left.
            const bool hint = FFilter.Active();
            const std::size_t text = end > start && lines[end - 1] == '\n' ? end - 1 : end;
            if (hint && !FMatcher.MatchesLine(lines + start, text - start)) {
                pos = separator == npos ? size : NextLineStart(raw, separator, size);
                continue;
            }
            if (!(hasCr ? Confirm(raw, start, end) : FOnMatch(SplitKarbule(raw, start, end))))
                return false;
            pos = separator == npos ? size : NextLineStart(raw, separator, size);
        }
        return true;
    }

private:
    // Back from a line to the line after the separator before it, or to pos.
    static std::size_t KarbuleStart(const char* raw, const char* lines, std::size_t pos,
                                    std::size_t line, std::size_t size) {
        while (line > pos) {
            const std::size_t previous = LineStart(lines, pos, line - 1);
            if (IsSeparatorLine(lines, previous, size)) return NextLineStart(raw, previous, size);
            line = previous;
        }
        return pos;
    }

    // The search saw lines cut at every CR; the karbule's own lines decide.
    bool Confirm(const char* raw, std::size_t from, std::size_t to) {
        const TStringList karbule = SplitKarbule(raw, from, to);
        for (const auto& line : karbule)
            if (FMatcher.MatchesLine(line.data(), line.size())) return FOnMatch(karbule);
        return true;
    }

    const TKarbuleMatcher& FMatcher;
    const TKarbuleSink& FOnMatch;
    TLiteralFilter FFilter;
};

// Where the last separator's line ends, if the piece holds one whose line
// end is complete: the piece can be cut there. npos otherwise.
std::size_t CutPoint(std::string_view raw, std::string_view lines) {
    std::size_t at = lines.rfind("\n%\n");
    while (at != npos) {
        const std::size_t end = at + 2; // the separator's line end
        // A CR that ends the piece may be half of a CR LF the next read ends.
        if (LineEndIsWhole(raw.data(), end, raw.size()))
            return AfterLineEnd(raw.data(), end, raw.size());
        if (at == 0) return npos;
        at = lines.rfind("\n%\n", at - 1);
    }
    return npos;
}

} // namespace

TKarbuleMatcher::TKarbuleMatcher(const std::string& pattern, bool ignoreCase)
    : FPattern(pattern), FIgnoreCase(ignoreCase) {
    RE2::Options options;
    options.set_posix_syntax(true);                     // egrep's syntax
    options.set_encoding(RE2::Options::EncodingLatin1); // bytes, as the files hold them
    options.set_case_sensitive(!ignoreCase);
    options.set_never_nl(true);  // a match never spans lines
    options.set_one_line(false); // "^" and "$" at every line
    options.set_log_errors(false);
    FRegex = std::make_unique<RE2>(pattern, options);
    if (!FRegex->ok())
        throw EBadPattern("'" + pattern + "' is no valid pattern: " + FRegex->error());
}

TKarbuleMatcher::~TKarbuleMatcher() = default;

bool TKarbuleMatcher::MatchesLine(const char* data, std::size_t size) const {
    return RE2::PartialMatch(re2::StringPiece(data, size), *FRegex);
}

std::size_t TKarbuleMatcher::Find(const char* data, std::size_t from, std::size_t size) const {
    re2::StringPiece match;
    if (!FRegex->Match(re2::StringPiece(data, size), from, size, RE2::UNANCHORED, &match, 1))
        return npos;
    return static_cast<std::size_t>(match.data() - data);
}

namespace {

// The bytes of a file read piece by piece; the part not yet searched moves
// to the front. Its memory is kept from file to file and never cleared
// before it is read into.
class TPieceBuffer {
public:
    char* Data() { return FData.get(); }
    std::size_t Size() const { return FSize; }
    std::string_view View() const { return {FData.get(), FSize}; }

    // Appends up to PieceSize bytes; false at the end of the file.
    bool Read(const TFileHandle& file, const std::string& path) {
        Reserve(FSize + PieceSize);
        std::size_t got = 0;
        while (got < PieceSize) {
            const ssize_t n = ::read(file.Get(), FData.get() + FSize + got, PieceSize - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) RaiseFileError("Cannot read file", path, errno);
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        FSize += got;
        return got == PieceSize;
    }

    void Drop(std::size_t count) {
        std::memmove(FData.get(), FData.get() + count, FSize - count);
        FSize -= count;
    }

    void Clear() { FSize = 0; }

private:
    void Reserve(std::size_t capacity) {
        if (capacity <= FCapacity) return;
        std::unique_ptr<char[]> larger(new char[capacity]);
        if (FSize > 0) std::memcpy(larger.get(), FData.get(), FSize);
        FData = std::move(larger);
        FCapacity = capacity;
    }

    std::unique_ptr<char[]> FData;
    std::size_t FSize = 0;
    std::size_t FCapacity = 0;
};

} // namespace

bool SearchKarbuleFile(const std::string& karbuleFile, const TKarbuleMatcher& matcher,
                       const TKarbuleSink& onMatch) {
    // A FIFO or device is refused rather than waited on.
    const TFileHandle file = OpenRegularFile(karbuleFile);
    const bool rot13 = IsRot13File(karbuleFile);
    TPieceSearch search(matcher, onMatch);
    static TPieceBuffer raw; // karbules-cli searches one file at a time
    raw.Clear();
    std::string lines;
    bool atEnd = false;
    while (!atEnd) {
        const std::size_t had = raw.Size();
        atEnd = !raw.Read(file, karbuleFile);
        if (rot13) {
            const std::string decoded = Rot13(std::string(raw.View().substr(had)));
            std::memcpy(raw.Data() + had, decoded.data(), decoded.size());
        }
        const bool hasCr = raw.View().find('\r') != std::string_view::npos;
        if (hasCr) {
            lines.assign(raw.View());
            std::replace(lines.begin(), lines.end(), '\r', '\n');
        }
        const std::string_view view = hasCr ? std::string_view(lines) : raw.View();
        const std::size_t cut = atEnd ? raw.Size() : CutPoint(raw.View(), view);
        if (cut == npos) continue; // one long karbule: read on
        if (!search.Run(raw.Data(), view.data(), cut, hasCr)) return false;
        raw.Drop(cut);
    }
    return true;
}

} // namespace karbules
