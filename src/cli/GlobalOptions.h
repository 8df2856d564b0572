#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace karbules::cli {

// The options that stand before the command.
struct TGlobalOptions {
    std::optional<std::string> Settings; // --settings FILE, --settings=FILE
    bool Help = false;                   // -h, --help
    bool Version = false;                // --version
    // Where the command starts in the arguments: the command's name, or the
    // first flag of next when flags come first (next is then meant).
    std::size_t CommandAt = 0;
};

// Parses with getopt_long up to the command or the first flag of next;
// throws EUsage for a wrong command line.
TGlobalOptions ParseGlobalOptions(const std::vector<std::string>& args);

} // namespace karbules::cli
