#pragma once

#include <system_error>

// For tests: makes calls of os/ fail on demand, as a full disk, a failing
// disk or a lost network share would, to show that the failure is reported
// and nothing is left half done.
namespace karbules::os {

enum class TCall { Open, Read, Write, Sync, Truncate, Rename, Lock, MakeFolder, MakeLink };

// While it lives, every call of that kind after the first `after` ones
// fails with error. One plan at a time; not for use across threads.
class TInjectedFault {
public:
    TInjectedFault(TCall call, std::errc error, int after = 0);
    ~TInjectedFault();
    TInjectedFault(const TInjectedFault&) = delete;
    TInjectedFault& operator=(const TInjectedFault&) = delete;
    // How many calls it made fail.
    int Failed() const;
};

// The fault planned for the call, if any (os/ calls this first).
std::error_code PlannedFault(TCall call);

} // namespace karbules::os
