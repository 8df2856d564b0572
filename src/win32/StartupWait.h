#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The arguments after the program's name, as Windows split the command line.
std::vector<std::wstring> CommandArguments();

// True when the first argument is exactly "-delay", letter case significant.
bool IsDelayedStart(const std::vector<std::wstring>& arguments);

// How long a start waits, in milliseconds: the stored delay for a delayed
// start, clamped to 0 .. MaxStartupDelay so that no value holds the start
// up without end; 0 otherwise.
std::uint32_t StartupWaitMs(const std::vector<std::wstring>& arguments, std::int32_t delay);
