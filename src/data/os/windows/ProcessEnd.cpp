#include "os/ProcessEnd.h"

#include <atomic>
#include <cstdint>
#include <windows.h>

namespace karbules {

namespace {

// When the end was requested, in milliseconds since the system started,
// plus one; 0: not yet. A console control handler runs on a thread of its
// own, so the value is atomic.
std::atomic<std::int64_t> RequestedAt{0};

std::int64_t Now() noexcept {
    return static_cast<std::int64_t>(::GetTickCount64()) + 1;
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
    return at != 0 && Now() - at >= EndingGrace.count();
}

} // namespace karbules
