#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karbules {

// The places of a karbule file that hold text. The separators cut the file
// into places: the top (before the first separator) and one after each
// separator. A place that a separator or the end of the file follows at
// once holds nothing and is no karbule.
struct TKarbuleTexts {
    std::uint64_t Separators = 0;
    // Each text by the separator line it follows (-1: the top), in file order.
    std::vector<std::int64_t> After;
};

// Feeds the separators' line numbers of a file, in order, then its number
// of lines; tells each place that holds text by the separator it follows.
class TTextPlaces {
public:
    template <typename OnText> void Separator(std::uint64_t line, OnText&& onText) {
        if (static_cast<std::int64_t>(line) > FAfter + 1) onText(FAfter);
        FAfter = static_cast<std::int64_t>(line);
    }
    template <typename OnText> void End(std::uint64_t lines, OnText&& onText) {
        if (static_cast<std::int64_t>(lines) > FAfter + 1) onText(FAfter);
    }

private:
    std::int64_t FAfter = -1; // the separator the current place follows
};

// Reads the file once (the reader's line rule); throws when it cannot.
TKarbuleTexts FindTexts(const std::string& karbuleFile);

// How many texts the file holds, as FindTexts counts them.
std::uint64_t CountTexts(const std::string& karbuleFile);

} // namespace karbules
