#include "search/LiteralFilter.h"

#include "os/Bytes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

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
        if (std::strchr(".[]()*+?{}|^$\\", branch[i])) break;
        literal += branch[i];
    }
    if (i < branch.size() && std::strchr("*?{", branch[i]) && !literal.empty()) literal.pop_back();
    return literal;
}

// The end of the bracket expression that starts at open ("[").
std::size_t BracketEnd(std::string_view pattern, std::size_t open) {
    std::size_t i = open + 1;
    if (i < pattern.size() && pattern[i] == '^') ++i;
    if (i < pattern.size() && pattern[i] == ']') ++i; // a "]" first is a member
    while (i < pattern.size() && pattern[i] != ']') {
        if (pattern[i] == '[' && i + 1 < pattern.size() && std::strchr(":.=", pattern[i + 1])) {
            const std::size_t close = pattern.find(std::string{pattern[i + 1], ']'}, i + 2);
            if (close == npos) return npos;
            i = close + 2;
            continue;
        }
        ++i;
    }
    return i < pattern.size() ? i : npos;
}

// The longest run of plain characters outside any group or bracket that
// every match holds; empty when the pattern has a "|" outside groups (the
// branches decide then) or cannot be read plainly.
std::string RequiredRun(std::string_view pattern) {
    std::string best;
    std::string run;
    int depth = 0;
    const auto endRun = [&] {
        if (run.size() > best.size()) best = run;
        run.clear();
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') return {}; // escapes: not worth the risk
        if (c == '[') {
            endRun();
            i = BracketEnd(pattern, i);
            if (i == npos) return {};
            continue;
        }
        if (c == '(' || c == ')') {
            endRun();
            depth += c == '(' ? 1 : -1;
            if (depth < 0) return {};
            continue;
        }
        if (c == '{') {
            endRun(); // an interval's digits are no text
            i = pattern.find('}', i);
            if (i == npos) return {};
            continue;
        }
        if (c == '|') {
            if (depth == 0) return {};
            continue;
        }
        if (std::strchr(".^$*+?{}", c) || depth > 0) {
            endRun();
            continue;
        }
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const char after = i + 2 < pattern.size() ? pattern[i + 2] : '\0';
        const bool optional = next == '*' || next == '?' || next == '{' ||
                              (next == '+' && (after == '*' || after == '?' || after == '{'));
        if (optional) {
            endRun(); // this character may be missing
            continue;
        }
        run += c;
        if (next == '+') endRun(); // required once, but what follows may repeat it
    }
    endRun();
    return best;
}

bool HasHighBytes(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

} // namespace

TLiteralFilter::TLiteralFilter(const TSearchQuery& query)
    : FIgnoreCase(query.IgnoreCase), FUtf8(query.Encoding == TPatternEncoding::Utf8) {
    const std::string& pattern = query.Pattern;
    const bool branches = pattern.find('|') != npos;
    // A "|" inside a group or a bracket would cut the pattern wrongly: a
    // plain run outside them may still be required.
    if (branches && pattern.find_first_of("([\\") != npos) {
        UseRequiredRun(pattern);
        return;
    }
    std::string_view rest(pattern);
    for (;;) {
        const std::size_t bar = rest.find('|');
        const std::string literal = LeadingLiteral(rest.substr(0, bar));
        if (!Usable(literal)) {
            FLiterals.clear();
            if (!branches) UseRequiredRun(pattern);
            return;
        }
        FLiterals.push_back({literal});
        if (bar == npos) break;
        rest.remove_prefix(bar + 1);
    }
}

void TLiteralFilter::UseRequiredRun(const std::string& pattern) {
    const std::string run = RequiredRun(pattern);
    if (!Usable(run)) return;
    FLiterals.push_back({run});
}

bool TLiteralFilter::Usable(const std::string& literal) const {
    if (literal.size() < ShortestUseful) return false;
    if (!FIgnoreCase) return true;
    // Case folding beyond ASCII is the pattern's business alone.
    if (HasHighBytes(literal)) return false;
    return !FUtf8 || literal.find_first_of("KkSs") == npos;
}

void TLiteralFilter::Reset() {
    for (auto& literal : FLiterals)
        literal.Known = false;
}

namespace {

// Byte by byte in the locale's single-byte case rules, as the first byte's
// two cases are found.
bool SameIgnoringCase(const char* a, const char* b, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::size_t TLiteralFilter::FindOne(const std::string& literal, const char* data, std::size_t from,
                                    std::size_t size) const {
    if (!FIgnoreCase) {
        const char* at = os::FindBytes(data + from, size - from, literal.data(), literal.size());
        return at ? static_cast<std::size_t>(at - data) : npos;
    }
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
        if (SameIgnoringCase(first + 1, literal.data() + 1, literal.size() - 1)) return candidate;
        at = candidate + 1;
    }
    return npos;
}

std::size_t TLiteralFilter::Find(const char* data, std::size_t from, std::size_t size) {
    std::size_t best = npos;
    for (auto& literal : FLiterals) {
        if (!literal.Known || (literal.Next != npos && literal.Next < from)) {
            literal.Next = FindOne(literal.Text, data, from, size);
            literal.Known = true;
        }
        best = std::min(best, literal.Next);
    }
    return best;
}

} // namespace karbules
