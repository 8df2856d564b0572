#pragma once

#include <string>
#include <vector>

namespace karbules {

// The links (each with its index beside it) that add makes, or remove takes
// out of the selection, in the collections folder are noted there first, in
// a hidden note of the process (".pending-<pid>-<n>", held under a lock
// while the process lives), with the settings file whose selection decides
// about them. A kill or a failure between the links and the selection then
// leaves no link that no selection holds: the next add or remove takes
// such links away.
class TPendingLinks {
public:
    // Before a new link is made in linkFolder (which exists by then).
    static void NoteLink(const std::string& linkFolder, const std::string& link);
    // Before the selection of settingsFile is written; noted in each of this
    // process's notes.
    static void NoteSettings(const std::string& settingsFile);
    // Once the selection is written, this process's notes go.
    static void Done();
    // After a failure, or an add that kept nothing: this process's noted
    // links that are not selected go, and so do its notes.
    static void Settle(const std::vector<std::string>& selectedKarbuleFiles);
    // The notes in linkFolder of processes that are gone are settled: each
    // noted link held neither by selectedKarbuleFiles nor by the selection
    // of a noted settings file is removed, with its index and the folders
    // under linkFolder it leaves empty.
    static void CleanUp(const std::string& linkFolder,
                        const std::vector<std::string>& selectedKarbuleFiles);

    // For tests: whether a name is one of these notes.
    static bool IsNoteName(const std::string& fileName);
};

} // namespace karbules
