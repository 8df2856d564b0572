/*
 * Answers questions about processes and the user, and writes to the standard streams, through
 * direct POSIX and Linux calls. The functions keep no state between calls.
 */
#include "os/Process.h"

#include <cerrno>
#include <filesystem>
#include <pwd.h>
#include <signal.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

namespace karbules::os {

std::uint64_t ProcessId() {
    return static_cast<std::uint64_t>(::getpid());
}

bool ProcessLives(std::uint64_t id) {
    // Signal 0 delivers nothing and only checks the target; EPERM means the process exists but
    // belongs to a user we may not signal.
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
    // An entry without an absolute folder counts as no entry, so the caller's own fallback
    // applies.
    if (user && user->pw_dir && *user->pw_dir == '/') return std::string(user->pw_dir);
    return std::nullopt;
}

namespace {

int DescriptorOf(TStream stream) {
    return stream == TStream::In    ? STDIN_FILENO
           : stream == TStream::Out ? STDOUT_FILENO
                                    : STDERR_FILENO;
}

} // namespace

bool IsTerminal(TStream stream) {
    return ::isatty(DescriptorOf(stream)) == 1;
}

std::error_code WriteStream(TStream stream, const char* data, std::size_t size, std::size_t& done) {
    done = 0;
    for (;;) {
        // One successful write ends the loop, even a short one: done may be below size, and the
        // caller sends the rest. Only an interrupted call is repeated.
        const ssize_t n = ::write(DescriptorOf(stream), data, size);
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return {};
        }
        if (errno != EINTR) return {errno, std::generic_category()};
    }
}

std::int64_t SteadyNanoseconds() noexcept {
    timespec now{};
    // clock_gettime may be called in a signal handler.
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace karbules::os
