/*
 * Derives plain strings from a pattern and searches text for them, so that a caller can skip
 * stretches where the pattern cannot match. The constructor takes one literal from the start of
 * each "|" branch, or keeps none at all. Find returns the nearest hit of any literal and remembers
 * each one's position between calls. Those positions belong to one text, so Reset must come before
 * another is searched, and from must not go backwards in between.
 */
#include "LiteralFilter.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <strings.h>

namespace karbules {

namespace {

constexpr std::size_t npos = std::string::npos;
constexpr std::size_t ShortestUseful = 2;

// The plain characters a branch starts with; a character made optional by
// the operator after it does not count.
std::string LeadingLiteral(std::string_view branch) {
    std::size_t i = branch.empty() || branch[0] != '^' ? 0 : 1;
    std::string literal;
    for (; i < branch.size(); ++i) {
        // strchr also finds the terminating zero, so a zero byte ends the literal as an operator
        // does.
        if (std::strchr(".[]()*+?{}|^$\\", branch[i])) break;
        literal += branch[i];
    }
    // The operator may allow zero copies, so "abc?" yields "ab"; "+" needs at least one, so "abc+"
    // keeps "abc".
    if (i < branch.size() && std::strchr("*?{", branch[i]) && !literal.empty()) literal.pop_back();
    return literal;
}

bool HasHighBytes(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

} // namespace

TLiteralFilter::TLiteralFilter(const std::string& pattern, bool ignoreCase)
    : FIgnoreCase(ignoreCase) {
    const bool branches = pattern.find('|') != npos;
    // A "|" inside a group or a bracket would cut the pattern wrongly.
    if (branches && pattern.find_first_of("([\\") != npos) return;
    std::string_view rest(pattern);
    for (;;) {
        const std::size_t bar = rest.find('|');
        // One branch without a usable literal spoils the filter: in "cat|d.g" the second gives
        // just "d", and keeping "cat" alone would skip lines that hold "dog".
        const std::string literal = LeadingLiteral(rest.substr(0, bar));
        // Case folding beyond ASCII is the pattern's business alone.
        if (literal.size() < ShortestUseful || (ignoreCase && HasHighBytes(literal))) {
            FLiterals.clear();
            return;
        }
        FLiterals.push_back({literal});
        if (bar == npos) break;
        rest.remove_prefix(bar + 1);
    }
}

void TLiteralFilter::Reset() {
    for (auto& literal : FLiterals)
        literal.Known = false;
}

std::size_t TLiteralFilter::FindOne(const std::string& literal, const char* data, std::size_t from,
                                    std::size_t size) const {
    if (!FIgnoreCase) {
        const void* at = ::memmem(data + from, size - from, literal.data(), literal.size());
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - data) : npos;
    }
    // Tracks the next lower-case and upper-case first letter separately and tries the nearer; a
    // position found is kept until at has passed it.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(literal[0])));
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(literal[0])));
    const char* nextLower = nullptr;
    const char* nextUpper = nullptr;
    std::size_t at = from;
    while (at + literal.size() <= size) {
        if (!nextLower || nextLower < data + at)
            nextLower = static_cast<const char*>(std::memchr(data + at, lower, size - at));
        if (lower != upper && (!nextUpper || nextUpper < data + at))
            nextUpper = static_cast<const char*>(std::memchr(data + at, upper, size - at));
        const char* first = nextLower;
        if (nextUpper && (!first || nextUpper < first)) first = nextUpper;
        if (!first) return npos;
        const auto candidate = static_cast<std::size_t>(first - data);
        if (candidate + literal.size() > size) return npos;
        if (::strncasecmp(first + 1, literal.data() + 1, literal.size() - 1) == 0) return candidate;
        at = candidate + 1;
    }
    return npos;
}

std::size_t TLiteralFilter::Find(const char* data, std::size_t from, std::size_t size) {
    std::size_t best = npos;
    for (auto& literal : FLiterals) {
        // A remembered hit at or after from still stands, and npos stays npos as from grows. With
        // hits at 10 and 40 and from 11, only the first literal is searched again.
        if (!literal.Known || (literal.Next != npos && literal.Next < from)) {
            literal.Next = FindOne(literal.Text, data, from, size);
            literal.Known = true;
        }
        best = std::min(best, literal.Next);
    }
    return best;
}

} // namespace karbules
