#pragma once

#include <chrono>

namespace karbules {

// Once the program is to end (an end signal came, or its window closed), a
// lock that another program holds must not keep it: every lock wait gives
// up at most this long after the request, time enough for a copy that
// holds a lock for a moment to let go, so that what can be saved is saved.
inline constexpr std::chrono::milliseconds EndingGrace{250};

// Says that the program is to end. Safe in a signal handler; the first call
// counts.
void RequestProcessEnd() noexcept;

bool ProcessEndRequested() noexcept;

// True once the end was requested more than EndingGrace ago: a lock wait
// gives up.
bool LockWaitsMustEnd() noexcept;

} // namespace karbules
