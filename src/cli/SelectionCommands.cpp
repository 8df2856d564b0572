#include "SelectionCommands.h"

#include "FileListTable.h"
#include "IndexFile.h"
#include "KarbuleError.h"
#include "Session.h"
#include "TerminalText.h"
#include "UsualFunctions.h"

#include <istream>
#include <ostream>

namespace karbules::cli {

namespace {

void RequireArguments(const TContext& c, const char* what) {
    if (c.Args.empty()) throw EUsage(std::string("missing ") + what);
}

std::vector<std::string> AbsoluteArguments(const TContext& c) {
    std::vector<std::string> files;
    for (const auto& arg : c.Args)
        files.push_back(Absolute(arg));
    return files;
}

} // namespace

std::string NotAKarbuleFileLine(const std::string& karbuleFile) {
    return karbuleFile + " does not appear to be a karbule file (no line holding only %)";
}

std::string SelectedText(const TFileList& list) {
    const auto count = static_cast<std::int64_t>(list.IndexFiles.size());
    return "Selected " + CountText(count, "index file", "index files");
}

int IndexCommand(TContext& c) {
    RequireArguments(c, "karbule file");
    const auto files = AbsoluteArguments(c);
    int created = 0;
    int result = ExitOk;
    try {
        CreateIndexes(files, [&](const std::string& file, const TIndexResult& index) {
            if (index.Separators > 0) {
                ++created;
                return;
            }
            Tell(c.Err, NotAKarbuleFileLine(file));
            result = ExitFailed;
        });
    } catch (const EKarbuleError& e) {
        // As in the window, a file that cannot be read or indexed stops
        // the command, and no count of successes is reported.
        Tell(c.Err, e.what());
        return ExitFailed;
    }
    c.Out << "Created " << CountText(created, "index", "indexes") << '\n';
    return result;
}

int SelectCommand(TContext& c) {
    RequireArguments(c, "index file");
    TSession session(c.IniFileName);
    c.Out << SelectedText(session.Select(AbsoluteArguments(c))) << '\n';
    return ExitOk;
}

int ResetCommand(TContext& c) {
    const bool confirmed = c.Args.size() == 1 && c.Args[0] == "--yes";
    if (!c.Args.empty() && !confirmed) throw EUsage("reset takes only --yes");
    if (!confirmed) {
        // A question is no output: standard output may be a file or a pipe.
        c.Err << "karbules-cli: " << ResetQuestionText << " [y/N] " << std::flush;
        std::string answer;
        // Without an answer the question's line still ends.
        if (!std::getline(c.In, answer)) c.Err << '\n';
        answer = AsciiLower(TrimBlanks(answer));
        if (answer != "y" && answer != "yes") return ExitOk;
    }
    TSession(c.IniFileName).Reset();
    c.Out << "Every karbule file starts afresh\n";
    return ExitOk;
}

int ListCommand(TContext& c) {
    if (!c.Args.empty()) throw EUsage("list takes no arguments");
    TSession session(c.IniFileName);
    TStoredOptions options;
    session.ReadOptions(options);
    const TFileList& list = LoadList(session, c.Err);
    if (list.IndexFiles.empty())
        c.Out << "No karbule files selected\n";
    else
        PrintFileList(c.Out, session, list, options.Settings.Pondered);
    return ExitOk;
}

} // namespace karbules::cli
