/*
 * Compiles a query's pattern once with RE2 and runs it over text the caller holds. The constructor
 * throws on a bad pattern, so the matching methods need no check of their own.
 */
#include "search/KarbuleMatcher.h"

#include "text/Translate.h"

#include <re2/re2.h>

namespace karbules {

TKarbuleMatcher::TKarbuleMatcher(const TSearchQuery& query) : FQuery(query) {
    RE2::Options options;
    options.set_posix_syntax(true); // egrep's syntax
    options.set_encoding(query.Encoding == TPatternEncoding::Utf8 ? RE2::Options::EncodingUTF8
                                                                  : RE2::Options::EncodingLatin1);
    options.set_case_sensitive(!query.IgnoreCase);
    options.set_never_nl(true);  // a match never spans lines
    options.set_one_line(false); // "^" and "$" at every line
    options.set_log_errors(false);
    // RE2 reports a bad pattern through ok() instead of throwing.
    FRegex = std::make_unique<RE2>(query.Pattern, options);
    if (!FRegex->ok())
        throw EBadPattern(FormatText(TranslateCore("'%s' is no valid pattern: %s"),
                                     {query.Pattern, FRegex->error()}));
}

// Defined here because unique_ptr needs the complete RE2 type, which the header only declares.
TKarbuleMatcher::~TKarbuleMatcher() = default;

bool TKarbuleMatcher::MatchesLine(const char* data, std::size_t size) const {
    return RE2::PartialMatch(re2::StringPiece(data, size), *FRegex);
}

std::size_t TKarbuleMatcher::Find(const char* data, std::size_t from, std::size_t size) const {
    re2::StringPiece match;
    if (!FRegex->Match(re2::StringPiece(data, size), from, size, RE2::UNANCHORED, &match, 1))
        return std::string::npos;
    // Counted from data, not from the starting position: a search from 10 that matches 3 bytes on
    // gives 13.
    return static_cast<std::size_t>(match.data() - data);
}

} // namespace karbules
