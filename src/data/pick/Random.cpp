#include "pick/Random.h"

#include <chrono>

namespace karbules {

std::uint64_t SeedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace karbules
