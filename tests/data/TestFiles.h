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
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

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
        std::string pattern = (std::filesystem::temp_directory_path() / "karbules.XXXXXX").string();
        FPath = ::mkdtemp(pattern.data());
        std::filesystem::permissions(FPath, std::filesystem::perms::all);
    }
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    std::string File(const std::string& name) const { return (FPath / name).string(); }
    const std::filesystem::path& Path() const { return FPath; }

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
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~TEnvironment() {
        if (FOld)
            ::setenv(FName, FOld->c_str(), 1);
        else
            ::unsetenv(FName);
    }
    TEnvironment(const TEnvironment&) = delete;
    TEnvironment& operator=(const TEnvironment&) = delete;

private:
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

} // namespace karbules::test
