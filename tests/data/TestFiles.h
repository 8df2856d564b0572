#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#ifdef _WIN32
#include <atomic>
#include <random>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace karbules::test {

#ifndef _WIN32
// chown that fails loudly: a test whose files did not get their owner
// would prove nothing.
inline void GiveTo(const std::string& path, uid_t user, gid_t group) {
    if (::chown(path.c_str(), user, group) != 0)
        throw std::runtime_error("chown " + path + ": " + std::strerror(errno));
}
#endif

// A fresh folder for one test, removed with everything in it afterwards.
class TTempDir {
public:
    TTempDir() {
#ifdef _WIN32
        // A name no other test program running now takes: the process, a
        // count, and chance.
        static std::atomic<unsigned> count{0};
        std::random_device chance;
        for (;;) {
            FPath = std::filesystem::temp_directory_path() /
                    ("karbules." + std::to_string(::GetCurrentProcessId()) + "-" +
                     std::to_string(count++) + "-" + std::to_string(chance() % 100000));
            if (std::filesystem::create_directory(FPath)) break;
        }
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "karbules.XXXXXX").string();
        FPath = ::mkdtemp(pattern.data());
        std::filesystem::permissions(FPath, std::filesystem::perms::all);
#endif
    }
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    // name and the path are UTF-8, as the core's (a narrow name is the code
    // page's on Windows), with the system's own separators, as the core
    // gives paths back.
    std::string File(const std::string& name) const {
        const std::u8string path =
            (FPath / std::u8string(name.begin(), name.end())).make_preferred().u8string();
        return {path.begin(), path.end()};
    }
    const std::filesystem::path& Path() const {
        return FPath;
    }

private:
    std::filesystem::path FPath;
};

// path is UTF-8, as the core's paths are (a narrow name would be the code
// page's on Windows).
inline std::filesystem::path Utf8Path(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(Utf8Path(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file's time to the nanosecond (Windows keeps 100 ns).
struct TFileTime {
    std::int64_t Seconds = 0;
    long Nanoseconds = 0;
};
struct TFileTimes {
    TFileTime Accessed, Modified;
};

#ifdef _WIN32
namespace windows_times {
// FILETIME counts 100 ns from 1601, the POSIX time seconds from 1970.
constexpr std::int64_t TicksTo1970 = 116444736000000000;
inline FILETIME FileTimeOf(const TFileTime& time) {
    const std::int64_t ticks = TicksTo1970 + time.Seconds * 10000000 + time.Nanoseconds / 100;
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}
inline TFileTime TimeOf(const FILETIME& time) {
    const std::int64_t ticks =
        ((static_cast<std::int64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime) - TicksTo1970;
    return {ticks / 10000000, static_cast<long>(ticks % 10000000) * 100};
}
inline HANDLE OpenForTimes(const std::string& path, DWORD access) {
    const std::u8string utf8(path.begin(), path.end());
    return ::CreateFileW(std::filesystem::path(utf8).wstring().c_str(), access,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}
} // namespace windows_times
#endif

// A file's access and modification times, as the system keeps them.
inline std::optional<TFileTimes> TimesOf(const std::string& path) {
#ifdef _WIN32
    const HANDLE file = windows_times::OpenForTimes(path, FILE_READ_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    FILETIME accessed{}, modified{};
    const bool ok = ::GetFileTime(file, nullptr, &accessed, &modified);
    ::CloseHandle(file);
    if (!ok) return std::nullopt;
    return TFileTimes{windows_times::TimeOf(accessed), windows_times::TimeOf(modified)};
#else
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return TFileTimes{{st.st_atim.tv_sec, st.st_atim.tv_nsec},
                      {st.st_mtim.tv_sec, st.st_mtim.tv_nsec}};
#endif
}

// Sets both times (a time put back, or a file made to look old); false
// when the system refused.
inline bool SetTimes(const std::string& path, const TFileTimes& times) {
#ifdef _WIN32
    const HANDLE file = windows_times::OpenForTimes(path, FILE_WRITE_ATTRIBUTES);
    if (file == INVALID_HANDLE_VALUE) return false;
    const FILETIME accessed = windows_times::FileTimeOf(times.Accessed);
    const FILETIME modified = windows_times::FileTimeOf(times.Modified);
    const bool ok = ::SetFileTime(file, nullptr, &accessed, &modified);
    ::CloseHandle(file);
    return ok;
#else
    const struct timespec both[2] = {{times.Accessed.Seconds, times.Accessed.Nanoseconds},
                                     {times.Modified.Seconds, times.Modified.Nanoseconds}};
    return ::utimensat(AT_FDCWD, path.c_str(), both, 0) == 0;
#endif
}

inline bool SetModified(const std::string& path, const TFileTime& when) {
    return SetTimes(path, {when, when});
}

// Both times to now, as touch does.
inline bool SetTimesToNow(const std::string& path) {
#ifdef _WIN32
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const TFileTime time = windows_times::TimeOf(now);
    return SetTimes(path, {time, time});
#else
    return ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0) == 0;
#endif
}

// Sets one environment variable (or unsets it, for nullopt) for the life of
// the object.
class TEnvironment {
public:
    TEnvironment(const char* name, const std::optional<std::string>& value) : FName(name) {
        if (const char* old = std::getenv(name)) FOld = old;
        Set(value);
    }
    ~TEnvironment() { Set(FOld); }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
#ifdef _WIN32
        // The C library's copy and the system's, which os/ reads, from UTF-8
        // (the narrow calls would take the code page).
        const auto wide = [](const std::string& text) {
            const std::u8string utf8(text.begin(), text.end());
            return std::filesystem::path(utf8).wstring();
        };
        ::_wputenv((wide(FName) + L"=" + wide(value.value_or(""))).c_str());
        ::SetEnvironmentVariableW(wide(FName).c_str(), value ? wide(*value).c_str() : nullptr);
#else
        if (value)
            ::setenv(FName, value->c_str(), 1);
        else
            ::unsetenv(FName);
#endif
    }

    const char* FName;
    std::optional<std::string> FOld;
};

// Makes a folder the working folder for the life of the object.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const std::string& folder) : FOld(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~TWorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(FOld, ignored);
    }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    std::filesystem::path FOld;
};

#ifndef _WIN32
// Runs work as the unprivileged user "nobody" when we are root, since root
// writes wherever it likes; the child's exit code is returned.
template <typename Work> int RunUnprivileged(Work&& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}
#endif

} // namespace karbules::test
