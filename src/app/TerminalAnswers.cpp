#include "TerminalAnswers.h"

#include "KarbulesVersion.h"

#include <ostream>

namespace karbules {

std::optional<int> AnswerOnTerminal(const std::vector<std::string>& arguments,
                                    const std::string& settingsFile, std::ostream& out) {
    if (arguments.empty()) return std::nullopt;
    if (arguments[0] == "--version") {
        out << "karbules " << VersionText << '\n';
        return 0;
    }
    if (arguments[0] != "--help") return std::nullopt;
    out << "usage: karbules [-delay] [--notify]\n"
           "       karbules --help | --version\n"
           "\n"
           "Shows one saying, quotation or joke at a time in a window; Space shows\n"
           "another. karbules-cli does the same in a terminal.\n"
           "\n"
           "  -delay     wait the startup delay of the settings first (as at login)\n"
           "  --notify   show the next karbule as a desktop notification instead of\n"
           "             the window\n"
           "  --help     show this text\n"
           "  --version  show the version\n"
           "\n"
           "settings file: "
        << settingsFile << '\n';
    return 0;
}

} // namespace karbules
