#include "cli/SelectionCommands.h"

#include "cli/FileListTable.h"
#include "format/TerminalText.h"
#include "session/Session.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <istream>
#include <ostream>

namespace karbules::cli {

namespace {

void RequireArguments(const TContext& c, const char* what) {
    if (c.Args.empty()) throw EUsage(TranslateCore(what));
}

std::vector<std::string> AbsoluteArguments(const TContext& c) {
    std::vector<std::string> files;
    for (const auto& arg : c.Args)
        files.push_back(Absolute(arg));
    return files;
}

// "y" or "yes" in any letter case, or the short or long yes of the user's
// language.
bool IsYes(const std::string& answer) {
    // Translators: the short answer yes to the reset question, as in [y/N].
    const std::string shortYes = AsciiLower(TranslateCore("y"));
    // Translators: the long answer yes to the reset question.
    const std::string longYes = AsciiLower(TranslateCore("yes"));
    return answer == "y" || answer == "yes" || answer == shortYes || answer == longYes;
}

} // namespace

std::string NotAKarbuleFileLine(const std::string& karbuleFile) {
    return FormatText(TranslateCore("%s does not appear to be a karbule file (no line holding only "
                                    "%%, or no text between such lines)"),
                      {karbuleFile});
}

std::string SelectedText(const TFileList& list) {
    const auto count = static_cast<std::int64_t>(list.IndexFiles.size());
    return PluralText(count, "Selected %d index file", "Selected %d index files");
}

int IndexCommand(TContext& c) {
    RequireArguments(c, N_("missing karbule file"));
    const auto files = AbsoluteArguments(c);
    int created = 0;
    int result = ExitOk;
    try {
        created = TSession::CreateIndexes(files, [&](const std::string& file) {
            Tell(c.Err, NotAKarbuleFileLine(file));
            result = ExitFailed;
        });
    } catch (const EKarbuleError& e) {
        // As in the window, a file that cannot be read or indexed stops
        // the command, and no count of successes is reported.
        Tell(c.Err, e.what());
        return ExitFailed;
    }
    c.Out << PluralText(created, "Created %d index", "Created %d indexes") << '\n';
    return result;
}

int SelectCommand(TContext& c) {
    RequireArguments(c, N_("missing index file"));
    TSession session(c.IniFileName);
    c.Out << SelectedText(session.Select(AbsoluteArguments(c))) << '\n';
    return ExitOk;
}

int ResetCommand(TContext& c) {
    const bool confirmed = c.Args.size() == 1 && c.Args[0] == "--yes";
    if (!c.Args.empty() && !confirmed) throw EUsage(TranslateCore("reset takes only --yes"));
    if (!confirmed) {
        // A question is no output: standard output may be a file or a pipe.
        // Translators: the answers the question takes, yes first; "y" and
        // "yes" are taken in every language.
        c.Err << "karbules-cli: " << TranslateCore(ResetQuestionText) << TranslateCore(" [y/N] ")
              << std::flush;
        std::string answer;
        // Without an answer the question's line still ends.
        if (!std::getline(c.In, answer)) c.Err << '\n';
        answer = AsciiLower(TrimBlanks(answer));
        if (!IsYes(answer)) return ExitOk;
    }
    TSession(c.IniFileName).Reset();
    c.Out << TranslateCore("Every karbule file starts afresh") << '\n';
    return ExitOk;
}

int ListCommand(TContext& c) {
    if (!c.Args.empty()) throw EUsage(TranslateCore("list takes no arguments"));
    TSession session(c.IniFileName);
    const TFileList& list = LoadList(session, c.Err);
    if (list.IndexFiles.empty())
        c.Out << TranslateCore("No karbule files selected") << '\n';
    else
        PrintFileList(c.Out, session, list, session.Pondered({}));
    return ExitOk;
}

} // namespace karbules::cli
