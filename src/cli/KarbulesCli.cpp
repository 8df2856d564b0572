/*
 * Turns an argument vector into one command run and an exit code. RunCli is the outer layer: it
 * calls RunCommandLine, checks that the output was written, and turns exceptions into a message on
 * err and a code. RunCommandLine has ParseGlobalOptions split off the leading options, answers
 * help and version itself, and otherwise builds the TContext that RunCommand hands to the chosen
 * command.
 */
#include "cli/KarbulesCli.h"

#include "cli/CliContext.h"
#include "cli/CollectionCommands.h"
#include "cli/GlobalOptions.h"
#include "cli/NextCommand.h"
#include "cli/SelectionCommands.h"
#include "cli/Usage.h"
#include "generated/KarbulesVersion.h"
#include "session/SettingsLocation.h"
#include "text/Translate.h"

#include <ostream>

namespace karbules {

namespace {

using namespace cli;

int RunCommand(const std::string& command, TContext& c) {
    if (command == "index") return IndexCommand(c);
    if (command == "select") return SelectCommand(c);
    if (command == "next") return NextCommand(c);
    if (command == "reset") return ResetCommand(c);
    if (command == "list") return ListCommand(c);
    if (command == "add") return AddCommand(c);
    if (command == "remove") return RemoveCommand(c);
    throw EUsage(FormatText(TranslateCore("unknown command '%s'"), {command}));
}

// Without a command, or with next's flags first, it picks as next does.
bool ImpliesNext(const std::vector<std::string>& args, std::size_t at) {
    // A lone "-" is too short to count as a flag, so it reaches RunCommand as a command name.
    return at >= args.size() || (args[at].size() > 1 && args[at][0] == '-');
}

int RunCommandLine(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, const TOutputTerminal& terminal) {
    const TGlobalOptions options = ParseGlobalOptions(args);
    const std::string settings = options.Settings ? Absolute(*options.Settings) : std::string();
    // Help and version are answered before the context is built, so PrepareSettingsFile is not
    // called for them; help wins when both are given.
    if (options.Help) {
        PrintHelp(out, settings.empty() ? SettingsFilePath(ExecutablePath()) : settings);
        return ExitOk;
    }
    if (options.Version) {
        out << "karbules-cli " << VersionText << '\n';
        return ExitOk;
    }
    std::size_t at = options.CommandAt;
    // Only a named command moves at forward: {"list", "x"} runs list with {"x"}, while {"-s"} runs
    // next and keeps "-s" as its argument.
    const std::string command = ImpliesNext(args, at) ? "next" : args[at++];
    TContext context{settings.empty() ? PrepareSettingsFile(ExecutablePath()) : settings,
                     {args.begin() + static_cast<std::ptrdiff_t>(at), args.end()},
                     in,
                     out,
                     err,
                     terminal};
    return RunCommand(command, context);
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err, const cli::TOutputTerminal& terminal) {
    int code = ExitFailed;
    try {
        code = RunCommandLine(args, in, out, err, terminal);
        // Whatever the command, output that did not arrive is a failure.
        RequireWritten(out);
    } catch (const EUsage& e) {
        Tell(err, FormatText(TranslateCore("%s (see karbules-cli --help)"), {e.what()}));
        code = ExitUsage;
    } catch (const std::exception& e) {
        Tell(err, e.what());
        code = ExitFailed;
    }
    err.flush();
    return code;
}

} // namespace karbules
