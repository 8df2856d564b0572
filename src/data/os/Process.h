#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The running program, its user and its terminal.
namespace karbules::os {

std::uint64_t ProcessId();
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

} // namespace karbules::os
