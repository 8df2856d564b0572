#include "os/ProcessEnd.h"

#include "os/Process.h"

#include <atomic>
#include <cstdint>

namespace karbules {

namespace {

// When the end was requested, in nanoseconds of the steady clock; 0: not yet.
std::atomic<std::int64_t> RequestedAt{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "a signal handler stores it");

// Never 0, which means "not yet".
std::int64_t Now() noexcept {
    return os::SteadyNanoseconds() + 1;
}

} // namespace

void RequestProcessEnd() noexcept {
    std::int64_t none = 0;
    RequestedAt.compare_exchange_strong(none, Now());
}

bool ProcessEndRequested() noexcept {
    return RequestedAt.load() != 0;
}

bool LockWaitsMustEnd() noexcept {
    const std::int64_t at = RequestedAt.load();
    const auto grace = std::chrono::duration_cast<std::chrono::nanoseconds>(EndingGrace).count();
    return at != 0 && Now() - at >= grace;
}

} // namespace karbules
