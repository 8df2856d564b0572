#pragma once

#include "cli/CliContext.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace karbules {

// karbules-cli [--settings FILE] COMMAND ...; returns the exit code:
// 0 done, 1 failed, 2 a wrong command line. terminal says what out is.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, const cli::TOutputTerminal& terminal);

} // namespace karbules
