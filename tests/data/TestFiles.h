#pragma once

#include <cerrno>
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
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace karbules::test {

// chown that fails loudly: a test whose files did not get their owner
// would prove nothing.
inline void GiveTo(const std::string& path, uid_t user, gid_t group) {
    if (::chown(path.c_str(), user, group) != 0)
        throw std::runtime_error("chown " + path + ": " + std::strerror(errno));
}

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
    // page's on Windows).
    std::string File(const std::string& name) const {
        const std::u8string path = (FPath / std::u8string(name.begin(), name.end())).u8string();
        return {path.begin(), path.end()};
    }
    const std::filesystem::path& Path() const {
        return FPath;
    }

private:
    std::filesystem::path FPath;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
