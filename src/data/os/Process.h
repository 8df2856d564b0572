#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

// The running program, its user and its terminal.
namespace karbules::os {

std::uint64_t ProcessId();

// A clock that only goes forward, in nanoseconds; safe in a signal handler.
std::int64_t SteadyNanoseconds() noexcept;
// False only when no process of that id is there (one of another user
// counts as living).
bool ProcessLives(std::uint64_t id);
// The program's own file, links followed; empty when the system cannot say.
std::string ExecutablePath();
// Whether the program runs as the system's administrator (root).
bool UserIsRoot();
// The home folder the user database gives the user running; none when it
// gives no absolute path.
std::optional<std::string> HomeFromUserDatabase();

enum class TStream { In, Out, Error };
bool IsTerminal(TStream stream);

// Writes to the program's output or error stream in one call of the system
// (an interrupted one is tried again): to a file or a pipe the bytes as they
// are; to a Windows console the UTF-8 text in its wide characters, so every
// character shows whatever its code page (a sequence cut at the end waits
// for the next call). Done: the bytes taken.
std::error_code WriteStream(TStream stream, const char* data, std::size_t size, std::size_t& done);

} // namespace karbules::os
