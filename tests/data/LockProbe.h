#pragma once

#include "os/Files.h"
#include "os/Process.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace karbules::test {

// Another process, for the tests of locks between processes: a fork on
// POSIX, the lock_probe program beside the tests on Windows, which has none.
// Whether another process gets the lock of path now.
inline bool AnotherProcessGetsTheLock(const std::string& path) {
#ifdef _WIN32
    // The probe beside this program (the build's own path is a POSIX one
    // under wine).
    const std::filesystem::path probe = std::filesystem::path(os::ExecutablePath()).parent_path() /
                                        std::filesystem::path(KARBULES_LOCK_PROBE).filename();
    std::wstring command =
        L"\"" + probe.wstring() + L"\" \"" + std::filesystem::path(path).wstring() + L"\"";
    STARTUPINFOW start{};
    start.cb = sizeof start;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &start, &process)) {
        ADD_FAILURE() << "cannot start " << probe.string();
        return false;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 2;
    ::GetExitCodeProcess(process.hProcess, &code);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    EXPECT_NE(code, 2u) << "the probe could not open " << path;
    return code == 0;
#else
    const pid_t child = ::fork();
    if (child == 0) {
        std::error_code error;
        const TFileHandle file = os::Open(path, os::TOpen{}, error);
        ::_exit(!file ? 2 : os::Lock(file, os::TLockWait::No) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

} // namespace karbules::test
