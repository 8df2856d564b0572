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
    // A draw r picks one position past the last value below r. So the
    // positions from j on are reached only by draws above the least value
    // from j on: position j takes the draws above least(j - 1) up to
    // least(j).
    std::vector<std::int64_t> least(values);
    for (std::size_t j = n; j-- > 1;)
        least[j - 1] = std::min(least[j - 1], least[j]);
    // A total of 0 draws 0 every time.
    const std::int64_t draws = std::max<std::int32_t>(list.TotalKarbules, 1);
    std::vector<std::optional<double>> chances;
    std::int64_t below = std::numeric_limits<std::int64_t>::min(); // least(j - 1)
    for (std::size_t j = 0; j < n; ++j) {
        const std::int64_t last = std::min(least[j], draws - 1);
        std::int64_t count = 0;
        if (below < last) { // so below + 1 cannot overflow
            const std::int64_t first = std::max<std::int64_t>(below + 1, 0);
            count = std::max<std::int64_t>(last - first + 1, 0);
        }
        chances.emplace_back(static_cast<double>(count) / static_cast<double>(draws));
        below = least[j];
    }
    return chances;
}

} // namespace karbules
