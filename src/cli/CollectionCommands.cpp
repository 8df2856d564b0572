#include "CollectionCommands.h"

#include "SelectionCommands.h"
#include "Session.h"
#include "TerminalText.h"
#include "UsualFunctions.h"

#include <ostream>

namespace karbules::cli {

int AddCommand(TContext& c) {
    if (c.Args.empty()) throw EUsage("missing file or folder to add");
    TSession session(c.IniFileName);
    const TAddOutcome outcome = session.AddCollections(c.Args);
    for (const auto& file : outcome.NotKarbuleFiles)
        Tell(c.Err, NotAKarbuleFileLine(file));
    for (const auto& failure : outcome.Failures)
        Tell(c.Err, failure);
    const auto added = static_cast<std::int64_t>(outcome.IndexFiles.size());
    c.Out << "Added " << CountText(added, "karbule file", "karbule files") << '\n';
    if (!outcome.IndexFiles.empty())
        c.Out << SelectedText(session.AddToSelection(outcome.IndexFiles)) << '\n';
    const bool complete = outcome.NotKarbuleFiles.empty() && outcome.Failures.empty();
    return complete ? ExitOk : ExitFailed;
}

int RemoveCommand(TContext& c) {
    if (c.Args.empty()) throw EUsage("missing file or folder to remove");
    TSession session(c.IniFileName);
    const TRemoveOutcome outcome = session.Remove(c.Args);
    for (const auto& path : outcome.NotSelected)
        Tell(c.Err, path + " is not among the selected karbule files");
    c.Out << "Removed " << CountText(outcome.Removed, "karbule file", "karbule files") << '\n';
    if (outcome.Removed > 0) c.Out << SelectedText(outcome.List) << '\n';
    return outcome.NotSelected.empty() ? ExitOk : ExitFailed;
}

} // namespace karbules::cli
