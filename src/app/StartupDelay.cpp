/*
 * Works out the wait before start-up from the arguments without the program's name, as ArgumentsOf
 * builds them, and the delay the settings file stores.
 */
#include "app/StartupDelay.h"

#include "session/Session.h"
#include "store/Settings.h"

#include <algorithm>

namespace karbules {

std::chrono::milliseconds StartupWait(const std::vector<std::string>& arguments,
                                      std::int32_t delay) {
    if (!IsDelayedStart(arguments)) return std::chrono::milliseconds(0);
    // The delay counts as milliseconds: 1500 waits 1.5 s, -5 becomes 0.
    return std::chrono::milliseconds(std::clamp(delay, 0, MaxStartupDelay));
}

std::int32_t StoredStartupDelay(const std::string& iniFileName) {
    return TSession(iniFileName).Options().Settings.StartupDelay;
}

bool IsDelayedStart(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments.front() == "-delay";
}

std::vector<std::string> ArgumentsOf(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // A null entry becomes an empty string, since std::string cannot be made from a null pointer.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i] ? argv[i] : "");
    return arguments;
}

} // namespace karbules
