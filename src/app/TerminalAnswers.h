#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace karbules {

// "--help" and "--version" as the first argument are answered on the
// terminal, before any window or display is needed. Returns the exit code
// when the argument was one of them, nothing otherwise.
std::optional<int> AnswerOnTerminal(const std::vector<std::string>& arguments,
                                    const std::string& settingsFile, std::ostream& out);

} // namespace karbules
