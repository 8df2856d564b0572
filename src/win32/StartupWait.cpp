/*
 * Reads the command line and works out from it how long this start waits.
 */
#include "win32/StartupWait.h"

#include "store/Settings.h"
#include "win32/WinApi.h"

#include <algorithm>

std::vector<std::wstring> CommandArguments() {
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    if (!words) return arguments;
    for (int i = 1; i < count; ++i)
        arguments.emplace_back(words[i]);
    // The words and their array are one block, freed once they are copied.
    LocalFree(words);
    return arguments;
}

bool IsDelayedStart(const std::vector<std::wstring>& arguments) {
    return !arguments.empty() && arguments.front() == L"-delay";
}

std::uint32_t StartupWaitMs(const std::vector<std::wstring>& arguments, std::int32_t delay) {
    if (!IsDelayedStart(arguments)) return 0;
    // Clamped while still signed: -5 gives 0, where a bare cast would give 4294967291.
    return std::uint32_t(std::clamp(delay, 0, karbules::MaxStartupDelay));
}
