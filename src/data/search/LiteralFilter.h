#pragma once

#include "search/KarbuleMatcher.h"

#include <cstddef>
#include <string>
#include <vector>

namespace karbules {

// Literal texts one of which every match of a pattern holds, found much
// faster than the pattern itself: the pattern then only runs where one
// stands. Taken only where plainly safe: the literal start of each branch
// of a pattern without groups or brackets, or else the longest plain run
// outside groups and brackets of a pattern without a "|" outside groups.
// Otherwise there is none and Active() is false. Ignoring case, only ASCII
// literals are taken, and under UTF-8 none with a letter that folds to a
// character beyond ASCII ("k" to the Kelvin sign, "s" to the long s).
class TLiteralFilter {
public:
    explicit TLiteralFilter(const TSearchQuery& query);

    bool Active() const { return !FLiterals.empty(); }

    // Forgets what it found: the text searched next is another.
    void Reset();

    // The first position at or after from where one of the literals starts,
    // in data[0, size); npos when there is none. Calls must not go back.
    std::size_t Find(const char* data, std::size_t from, std::size_t size);

private:
    struct TLiteral {
        std::string Text;
        std::size_t Next = 0; // where it was found last, or npos
        bool Known = false;
    };

    // A plain run the whole pattern requires, where the branches gave none.
    void UseRequiredRun(const std::string& pattern);
    // Whether memmem (or an ASCII case-blind compare) finds every place
    // where the pattern may see this literal.
    bool Usable(const std::string& literal) const;
    std::size_t FindOne(const std::string& literal, const char* data, std::size_t from,
                        std::size_t size) const;

    std::vector<TLiteral> FLiterals;
    bool FIgnoreCase;
    bool FUtf8;
};

} // namespace karbules
