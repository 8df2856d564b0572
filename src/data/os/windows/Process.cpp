#include "os/Process.h"

#include "os/windows/Native.h"
#include "os/windows/Security.h"

#include <knownfolders.h>
#include <memory>
#include <shlobj.h>

namespace karbules::os {

std::uint64_t ProcessId() {
    return ::GetCurrentProcessId();
}

bool ProcessLives(std::uint64_t id) {
    if (id > MAXDWORD) return false;
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    // One we may not look at lives (as POSIX's EPERM); no process of that id
    // gives an invalid parameter.
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool lives = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return lives;
}

std::string ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return windows::Narrow(path);
        }
        path.resize(path.size() * 2); // cut short: a longer buffer
    }
}

bool UserIsRoot() {
    return windows::ProcessIsAdministrator();
}

std::optional<std::string> HomeFromUserDatabase() {
    PWSTR folder = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_Profile, 0, nullptr, &folder);
    const std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> held(folder, ::CoTaskMemFree);
    if (FAILED(result) || !folder) return std::nullopt;
    return windows::Narrow(folder);
}

bool IsTerminal(TStream stream) {
    const DWORD which = stream == TStream::In    ? STD_INPUT_HANDLE
                        : stream == TStream::Out ? STD_OUTPUT_HANDLE
                                                 : STD_ERROR_HANDLE;
    // Only a console has a mode; a file, a pipe or the NUL device has none.
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(which), &mode) != 0;
}

} // namespace karbules::os
