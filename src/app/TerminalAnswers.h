#pragma once

#include "app/CommandLine.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace karbules {

// What the command line asks to be answered on the terminal, before any
// window or display is needed: a line that is not understood (one line on
// err, exit code 2), the version, or the help with the settings file in
// use. Returns the exit code then, nothing when the program goes on.
std::optional<int> AnswerOnTerminal(const TCommandLine& line, const std::string& settingsFile,
                                    std::ostream& out, std::ostream& err);

} // namespace karbules
