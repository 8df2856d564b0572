/*
 * Answers a parsed command line with text and an exit code, or lets the start go on. The cases are
 * tried in the order error, version, help, and the first that applies ends the call.
 */
#include "app/TerminalAnswers.h"

#include "generated/KarbulesVersion.h"
#include "text/Translate.h"

#include <ostream>

namespace karbules {

std::optional<int> AnswerOnTerminal(const TCommandLine& line, const std::string& settingsFile,
                                    std::ostream& out, std::ostream& err) {
    // Comes first, so a line with an error prints no version or help, even when it asks for them
    // as well.
    if (!line.Error.empty()) {
        err << "karbules: "
            << FormatText(TranslateCore("%s karbules --help lists the options."), {line.Error})
            << '\n';
        return 2;
    }
    if (line.Version) {
        out << "karbules " << VersionText << '\n';
        return 0;
    }
    // An empty optional is not the same as 0: main ends on any code held here, 0 included, and
    // goes on only without one.
    if (!line.Help) return std::nullopt;
    // Translators: keep the option names; align the second column as here.
    const char* usage =
        TranslateCore("usage: karbules [-delay] [--notify]\n"
                      "       karbules -h | --help | -v | --version\n"
                      "\n"
                      "Shows one saying, quotation or joke at a time in a window; Space shows\n"
                      "another. karbules-cli does the same in a terminal.\n"
                      "\n"
                      "  -delay         wait the startup delay of the settings first, as at\n"
                      "                 login; only as the first argument\n"
                      "  --notify       show the next karbule as a desktop notification instead\n"
                      "                 of the window\n"
                      "  -h, --help     show this text\n"
                      "  -v, --version  show the version\n"
                      "\n"
                      "settings file: %s\n");
    out << FormatText(usage, {settingsFile});
    return 0;
}

} // namespace karbules
