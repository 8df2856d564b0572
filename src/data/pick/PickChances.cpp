#include "pick/PickChances.h"

#include "text/UsualFunctions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace karbules {

std::vector<std::optional<double>> PickChances(const TFileList& list, bool pondered) {
    const std::size_t n = list.IndexFiles.size();
    if (!pondered || list.TotalKarbules < 0)
        return std::vector<std::optional<double>>(n, 1.0 / static_cast<double>(n));
    std::vector<std::int64_t> values;
    for (std::size_t i = 0; i < n; ++i) {
        const auto value = ParseInt64(list.CumulativeValues[i]);
        if (!value) return std::vector<std::optional<double>>(n);
        values.push_back(*value);
    }
    // A draw r picks one position past the last value not above r. So the
    // positions from j on are reached only by draws below the least value
    // from j on: position j takes the draws from least(j - 1) up to least(j),
    // the latter left out.
    std::vector<std::int64_t> least(values);
    for (std::size_t j = n; j-- > 1;)
        least[j - 1] = std::min(least[j - 1], least[j]);
    // A total of 0 draws 0 every time.
    const std::int64_t draws = std::max<std::int32_t>(list.TotalKarbules, 1);
    std::vector<std::optional<double>> chances;
    std::int64_t from = 0; // least(j - 1), or 0 for the first position
    for (std::size_t j = 0; j < n; ++j) {
        const std::int64_t to = std::min(least[j], draws);
        const std::int64_t count = std::max<std::int64_t>(to - std::max<std::int64_t>(from, 0), 0);
        chances.emplace_back(static_cast<double>(count) / static_cast<double>(draws));
        from = std::max(from, least[j]);
    }
    return chances;
}

} // namespace karbules
