#pragma once

#include "pick/FileList.h"
#include "store/IniFile.h"

#include <optional>
#include <string>
#include <vector>

namespace karbules {

// Collections in folders we may not write to (those a distribution ships
// under /usr/share) are used through links in a folder of the user's own:
// $XDG_DATA_HOME/karbules/collections (default ~/.local/share), under the
// source's full path so that names never clash. The index lies beside the
// link and a pick reads the original text through it.
std::string CollectionsFolder();

// Where the link to a source file lies: the folder followed by the source's
// absolute path.
std::string CollectionLinkPath(const std::string& linkFolder, const std::string& source);

// The file a karbule file stands for: the target of one of our links, or
// the file itself.
std::string CollectionSource(const std::string& karbuleFile, const std::string& linkFolder);

// True for names a folder of collections holds beside the karbule files:
// ".dat", ".ndx" and ".pos" files.
bool IsCollectionSideFile(const std::string& name);

// The karbule file of each index file, in order (see RemoveExt).
std::vector<std::string> KarbuleFilesOf(const std::vector<std::string>& indexFiles);

struct TAddOutcome {
    std::vector<std::string> IndexFiles;      // one per karbule file made usable, in order
    std::vector<std::string> NotKarbuleFiles; // files without a separator, skipped
    std::vector<std::string> Failures;        // messages for files that could not be used
    int SkippedLinks =
        0; // links to a file already added or selected, files selected by another name
};

// Makes the karbule files that paths name usable. A file is taken as it is;
// a folder gives its files one level deep, leaving out hidden ones and side
// files. A link to a file already added, or already among selectedKarbuleFiles,
// is skipped. A file we may write to, in a folder we may write to, is indexed
// beside itself; any other is linked from linkFolder and indexed there.
// A file that is rejected or fails leaves no link, index or folder behind.
// Nothing stops at one file: the rest go on. A file whose name a setting
// cannot hold (a line break) is skipped with a message naming it. Once as
// many files are made usable as the selection has room for (room; unset:
// MaxIndexFiles less the files selected), the rest are left before they
// are indexed, with a message saying how many and why.
TAddOutcome AddCollections(const std::vector<std::string>& paths, const std::string& linkFolder,
                           const std::vector<std::string>& selectedKarbuleFiles,
                           std::optional<std::size_t> room = std::nullopt);

// The selection with indexFiles appended; those already selected stay where
// they are, once. Weighs and stores the whole list again.
TFileList AddToSelection(TIniFile& ini, const std::vector<std::string>& indexFiles);

struct TRemoveOutcome {
    TFileList List;
    int Removed = 0;
    std::vector<std::string> NotSelected; // paths that named no selected file
};

// Takes out of the selection every file a path names: its index file, its
// karbule file, the source a link stands for, or the folder that holds one
// of these. Links and indexes of our own for the files taken out are
// deleted, and so are the folders under linkFolder left empty by that;
// progress stays, as for any change of selection.
TRemoveOutcome RemoveFromSelection(TIniFile& ini, const std::vector<std::string>& paths,
                                   const std::string& linkFolder);

} // namespace karbules
