#include "os/Process.h"

#include "os/windows/Native.h"
#include "os/windows/Security.h"

#include <algorithm>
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

namespace {

HANDLE HandleOf(TStream stream) {
    return ::GetStdHandle(stream == TStream::In    ? STD_INPUT_HANDLE
                          : stream == TStream::Out ? STD_OUTPUT_HANDLE
                                                   : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
    // Only a console has a mode; a file, a pipe or the NUL device has none.
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

// How much of data ends with a whole UTF-8 sequence: a character cut at the
// end of a buffer is written with the next one, not as two wrong ones.
std::size_t WholeCharacters(const char* data, std::size_t size) {
    for (std::size_t back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(data[size - back]);
        if ((byte & 0xC0) == 0x80) continue; // a continuation byte
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

std::error_code WriteConsole(HANDLE console, const char* data, std::size_t size,
                             std::size_t& done) {
    std::size_t whole = WholeCharacters(data, size);
    if (whole == 0) whole = size; // nothing more will come to complete it
    const std::wstring text = windows::Wide(std::string(data, whole));
    std::size_t written = 0;
    while (written < text.size()) {
        DWORD piece = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - written, 8192));
        if (!::WriteConsoleW(console, text.data() + written, chunk, &piece, nullptr))
            return windows::LastError();
        written += piece;
    }
    done = whole;
    return {};
}

} // namespace

bool IsTerminal(TStream stream) {
    return IsConsole(HandleOf(stream));
}

std::error_code WriteStream(TStream stream, const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    const HANDLE handle = HandleOf(stream);
    if (IsConsole(handle)) return WriteConsole(handle, data, size, done);
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    // ERROR_NO_DATA: the pipe's reader has gone, std::errc::broken_pipe.
    if (!::WriteFile(handle, data, piece, &written, nullptr)) return windows::LastError();
    done = written;
    return {};
}

std::int64_t SteadyNanoseconds() noexcept {
    return static_cast<std::int64_t>(::GetTickCount64()) * 1000000;
}

} // namespace karbules::os
