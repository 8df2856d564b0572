#pragma once

#include <iosfwd>
#include <string>

namespace karbules::cli {

// The whole of --help, ending with the settings file in use.
void PrintHelp(std::ostream& out, const std::string& settingsFile);

} // namespace karbules::cli
