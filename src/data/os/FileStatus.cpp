#include "os/FileStatus.h"

#include <algorithm>
#include <chrono>

namespace karbules {

bool TFileIdentity::ChangedLately() const {
    const auto nanos = [](std::int64_t sec, std::int64_t nsec) { return sec * 1000000000 + nsec; };
    const std::int64_t latest =
        std::max(nanos(ModifiedSec, ModifiedNsec), nanos(ChangedSec, ChangedNsec));
    // The file times' clock: the wall clock, not a steady one.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    return latest > now - 1000000000;
}

} // namespace karbules
