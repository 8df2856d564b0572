#include "os/Process.h"

#include <cerrno>
#include <filesystem>
#include <pwd.h>
#include <signal.h>
#include <system_error>
#include <unistd.h>

namespace karbules::os {

std::uint64_t ProcessId() {
    return static_cast<std::uint64_t>(::getpid());
}

bool ProcessLives(std::uint64_t id) {
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

std::string ExecutablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

bool UserIsRoot() {
    return ::geteuid() == 0;
}

std::optional<std::string> HomeFromUserDatabase() {
    const passwd* user = ::getpwuid(::getuid());
    if (user && user->pw_dir && *user->pw_dir == '/') return std::string(user->pw_dir);
    return std::nullopt;
}

bool IsTerminal(TStream stream) {
    const int fd = stream == TStream::In    ? STDIN_FILENO
                   : stream == TStream::Out ? STDOUT_FILENO
                                            : STDERR_FILENO;
    return ::isatty(fd) == 1;
}

} // namespace karbules::os
