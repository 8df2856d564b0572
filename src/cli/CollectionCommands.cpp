#include "CollectionCommands.h"

#include "Collections.h"
#include "IndexFile.h"
#include "UsualFunctions.h"

#include <algorithm>
#include <ostream>

namespace karbules::cli {

namespace {

// Message boxes break lines with CR; a terminal wants LF.
std::string ForTerminal(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

std::vector<std::string> SelectedKarbuleFiles(const TIniFile& ini) {
    std::vector<std::string> files;
    for (const auto& indexFile : LoadFileList(ini, nullptr).IndexFiles)
        files.push_back(RemoveExt(indexFile));
    return files;
}

} // namespace

int AddCommand(TContext& c) {
    if (c.Args.empty()) throw EUsage("missing file or folder to add");
    TIniFile ini(c.IniFileName);
    const TAddOutcome outcome =
        AddCollections(c.Args, CollectionsFolder(), SelectedKarbuleFiles(ini));
    for (const auto& file : outcome.NotKarbuleFiles)
        c.Err << ForTerminal(NotAKarbuleFileText(file)) << '\n';
    for (const auto& failure : outcome.Failures)
        c.Err << "karbules-cli: " << failure << '\n';
    c.Out << AddedCollectionsText(static_cast<int>(outcome.IndexFiles.size())) << '\n';
    if (!outcome.IndexFiles.empty()) {
        const TFileList list = AddToSelection(ini, outcome.IndexFiles);
        c.Out << SelectedIndexFilesText(static_cast<int>(list.IndexFiles.size())) << '\n';
    }
    const bool complete = outcome.NotKarbuleFiles.empty() && outcome.Failures.empty();
    return complete ? ExitOk : ExitFailed;
}

int RemoveCommand(TContext& c) {
    if (c.Args.empty()) throw EUsage("missing file or folder to remove");
    TIniFile ini(c.IniFileName);
    const TRemoveOutcome outcome = RemoveFromSelection(ini, c.Args, CollectionsFolder());
    for (const auto& path : outcome.NotSelected)
        c.Err << "karbules-cli: " << path << " is not among the selected karbule files\n";
    c.Out << "Removed " << outcome.Removed << " karbule files\n";
    if (outcome.Removed > 0)
        c.Out << SelectedIndexFilesText(static_cast<int>(outcome.List.IndexFiles.size())) << '\n';
    return outcome.NotSelected.empty() ? ExitOk : ExitFailed;
}

} // namespace karbules::cli
