#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace karbules {

// How long the program waits before anything else: the stored delay when
// the first argument (not counting the program's name) is exactly "-delay",
// letter case significant; otherwise, and for a negative delay, not at all.
// A longer delay than MaxStartupDelay waits that long.
std::chrono::milliseconds StartupWait(const std::vector<std::string>& arguments,
                                      std::int32_t delay);

// The stored "Startup delay" of the settings file, read as every other
// option is (missing or unreadable: the default). Throws EKarbuleError
// naming the file when it cannot be read.
std::int32_t StoredStartupDelay(const std::string& iniFileName);

// True when the first argument is exactly "-delay": a start by the desktop
// at log-in, which ends quietly when a window is already there.
bool IsDelayedStart(const std::vector<std::string>& arguments);

// The arguments after the program's name, as the command line gave them.
std::vector<std::string> ArgumentsOf(int argc, const char* const* argv);

} // namespace karbules
