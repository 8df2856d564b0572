#include "os/ProcessEnd.h"

#include <atomic>
#include <cstdint>
#include <windows.h>

namespace karbules {

namespace {

// When the end was requested, in milliseconds of the tick count, plus one;
// 0: not yet. GetTickCount64 may be called from a console control handler,
// which runs on a thread of its own.
std::atomic<std::uint64_t> RequestedAt{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "a control handler stores it");

std::uint64_t Now() noexcept {
    return GetTickCount64() + 1;
}

} // namespace

void RequestProcessEnd() noexcept {
    std::uint64_t none = 0;
    RequestedAt.compare_exchange_strong(none, Now());
}

bool ProcessEndRequested() noexcept {
    return RequestedAt.load() != 0;
}

bool LockWaitsMustEnd() noexcept {
    const std::uint64_t at = RequestedAt.load();
    return at != 0 && Now() - at >= std::uint64_t(EndingGrace.count());
}

} // namespace karbules
