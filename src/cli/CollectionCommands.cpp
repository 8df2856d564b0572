/*
 * Carries out the add and remove commands. Each refuses an empty argument list, lets a TSession do
 * the work, reports what was left out on Err, and prints the count and the resulting selection on
 * Out.
 */
#include "cli/CollectionCommands.h"

#include "cli/SelectionCommands.h"
#include "format/TerminalText.h"
#include "session/Session.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <ostream>

namespace karbules::cli {

int AddCommand(TContext& c) {
    // Checked before the session is made, so a usage error does not depend on the settings file.
    if (c.Args.empty()) throw EUsage(TranslateCore("missing file or folder to add"));
    TSession session(c.IniFileName);
    // A selection that cannot be written adds nothing (its links go
    // again), and the error says so.
    const TAddOutcome outcome = session.Add(c.Args);
    for (const auto& file : outcome.NotKarbuleFiles)
        Tell(c.Err, NotAKarbuleFileLine(file));
    for (const auto& failure : outcome.Failures)
        Tell(c.Err, failure);
    std::string selected;
    // Built before anything goes to Out: if reading the selection throws, no "Added" line has been
    // printed.
    if (!outcome.IndexFiles.empty()) selected = SelectedText(session.Selection()) + "\n";
    const auto added = static_cast<std::int64_t>(outcome.IndexFiles.size());
    c.Out << PluralText(added, "Added %d karbule file", "Added %d karbule files") << '\n'
          << selected;
    // Two files added and one refused still prints "Added 2 karbule files", but ends with
    // ExitFailed.
    const bool complete = outcome.NotKarbuleFiles.empty() && outcome.Failures.empty();
    return complete ? ExitOk : ExitFailed;
}

int RemoveCommand(TContext& c) {
    if (c.Args.empty()) throw EUsage(TranslateCore("missing file or folder to remove"));
    TSession session(c.IniFileName);
    const TRemoveOutcome outcome = session.Remove(c.Args);
    for (const auto& path : outcome.NotSelected)
        Tell(c.Err,
             FormatText(TranslateCore("%s is not among the selected karbule files"), {path}));
    c.Out << PluralText(outcome.Removed, "Removed %d karbule file", "Removed %d karbule files")
          << '\n';
    // When nothing matched, the count of 0 stands alone.
    if (outcome.Removed > 0) c.Out << SelectedText(outcome.List) << '\n';
    return outcome.NotSelected.empty() ? ExitOk : ExitFailed;
}

} // namespace karbules::cli
