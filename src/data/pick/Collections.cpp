#include "pick/Collections.h"

#include "os/Files.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/UserFolders.h"
#include "pick/IndexFile.h"
#include "pick/PendingLinks.h"
#include "store/AtomicFile.h"
#include "store/IniFile.h"
#include "store/SettingsLock.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>

namespace karbules {

namespace fs = std::filesystem;

namespace {

// Absolute and normal, without the trailing "/" a folder may be given with.
std::string Absolute(const std::string& path) {
    fs::path normal = fs::absolute(os::PathOf(path)).lexically_normal();
    if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    return os::TextOf(normal);
}

// The file a path finally leads to, or empty when it leads nowhere.
std::string Target(const std::string& path) {
    std::error_code error;
    const auto target = fs::canonical(os::PathOf(path), error);
    return error ? std::string() : os::TextOf(target);
}

bool IsLink(const std::string& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(os::PathOf(path), error));
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(os::PathOf(path), error));
}

bool Writable(const std::string& path) {
    return os::May(path, os::TMay::Write);
}

// A folder's files one level deep, by name: plain files first, then links,
// so that an alias is met after the file it names.
std::vector<std::string> FolderFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::vector<std::string> links;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(os::PathOf(folder), error)) {
        const std::string name = os::TextOf(entry.path().filename());
        if (name.empty() || name[0] == '.' || IsCollectionSideFile(name)) continue;
        const std::string path = os::TextOf(entry.path());
        if (!IsRegularFile(path)) continue;
        (IsLink(path) ? links : files).push_back(path);
    }
    if (error) RaiseFileError(N_("Cannot read folder"), folder, error.value());
    std::sort(files.begin(), files.end());
    std::sort(links.begin(), links.end());
    files.insert(files.end(), links.begin(), links.end());
    return files;
}

// The folder and those of its parents that do not exist yet, deepest first.
std::vector<fs::path> MissingFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path at = folder; at.has_relative_path(); at = at.parent_path()) {
        if (fs::exists(fs::symlink_status(at, error))) break;
        missing.push_back(at);
    }
    return missing;
}

// A link placed for a file while it is being added: the link (when it is
// new) and the folders made for it are taken away again unless kept, so a
// file that is rejected, or fails, leaves nothing of ours behind. A new link
// is noted first (TPendingLinks), so that a kill leaves nothing either.
class TPlacedLink {
public:
    // Replaces whatever lies at linkPath (a link or a file of ours) with a
    // link to source, through a temporary name so that it is never missing.
    TPlacedLink(const std::string& linkFolder, const std::string& linkPath,
                const std::string& source) {
        std::error_code error;
        if (IsLink(linkPath) && fs::read_symlink(os::PathOf(linkPath), error) == os::PathOf(source))
            return;
        const fs::path folder = os::PathOf(linkPath).parent_path();
        FMadeFolders = MissingFolders(folder);
        try {
            fs::create_directories(folder, error);
            if (error) RaiseFileError(N_("Cannot create folder"), os::TextOf(folder), error);
            if (!IsLink(linkPath)) {
                FNewLink = linkPath;
                TPendingLinks::NoteLink(linkFolder, linkPath);
            }
            Place(linkPath, source);
        } catch (...) {
            Undo();
            throw;
        }
    }
    ~TPlacedLink() {
        if (!FKept) Undo();
    }
    TPlacedLink(const TPlacedLink&) = delete;
    TPlacedLink& operator=(const TPlacedLink&) = delete;

    void Keep() { FKept = true; }

private:
    static void Place(const std::string& linkPath, const std::string& source) {
        std::error_code error;
        const std::string temporary = linkPath + ".link-" + std::to_string(os::ProcessId());
        fs::remove(os::PathOf(temporary), error);
        fs::create_symlink(os::PathOf(source), os::PathOf(temporary), error);
        if (error) RaiseFileError(N_("Cannot create link"), linkPath, error.value());
        fs::rename(os::PathOf(temporary), os::PathOf(linkPath), error);
        if (error) {
            fs::remove(os::PathOf(temporary), error);
            RaiseFileError(N_("Cannot create link"), linkPath, error.value());
        }
    }

    // Only what this placement made, and a folder only while it is empty.
    void Undo() noexcept {
        std::error_code ignored;
        if (!FNewLink.empty()) fs::remove(os::PathOf(FNewLink), ignored);
        for (const auto& folder : FMadeFolders)
            if (os::RemoveFolder(os::TextOf(folder))) return;
    }

    std::string FNewLink;
    std::vector<fs::path> FMadeFolders; // deepest first
    bool FKept = false;
};

class TCollectionAdder {
public:
    TCollectionAdder(std::string linkFolder, const std::vector<std::string>& selected,
                     std::size_t room)
        : FLinkFolder(std::move(linkFolder)),
          FMissingFolders(MissingFolders(os::PathOf(FLinkFolder))), FSelectedFiles(selected),
          FSelectedNames(selected.begin(), selected.end()), FRoom(room) {
        // What an earlier add of this process left unselected, and what
        // killed ones left, goes first.
        TPendingLinks::Settle(selected);
        TPendingLinks::CleanUp(FLinkFolder, selected);
        for (const auto& file : selected) {
            const std::string target = Target(file);
            if (target.empty()) continue;
            FSeen.insert(target);
            FSelected[target].insert(Absolute(file));
        }
    }

    void AddPath(const std::string& given) {
        const std::string path = Absolute(given);
        std::error_code error;
        if (fs::is_directory(os::PathOf(path), error)) {
            std::vector<std::string> files;
            try {
                files = FolderFiles(path);
            } catch (const EKarbuleError& e) {
                FOutcome.Failures.push_back(e.what());
                return;
            }
            for (const auto& file : files)
                AddFile(file);
            return;
        }
        if (!fs::exists(os::PathOf(path), error)) {
            FOutcome.Failures.push_back(FileErrorText(
                N_("Cannot open file"), path,
                std::make_error_code(std::errc::no_such_file_or_directory).message()));
            return;
        }
        AddFile(path);
    }

    TAddOutcome Outcome() {
        if (FLeftOut > 0)
            FOutcome.Failures.push_back(FormatText(
                TranslateCore("%s files were not added: the selection holds at most %s files"),
                {std::to_string(FLeftOut), std::to_string(MaxIndexFiles)}));
        // Nothing to select: no note waits for a selection, and the folders
        // made for it go again if they hold nothing.
        if (FOutcome.IndexFiles.empty()) {
            TPendingLinks::Settle(FSelectedFiles);
            for (const auto& folder : FMissingFolders)
                if (os::RemoveFolder(os::TextOf(folder))) break;
        }
        return std::move(FOutcome);
    }

private:
    void AddFile(const std::string& path) {
        const std::string target = Target(path);
        const bool seen = !target.empty() && !FSeen.insert(target).second;
        if (seen && (IsLink(path) || SelectedElsewhere(target, path))) {
            ++FOutcome.SkippedLinks;
            return;
        }
        if (!FitsOneSettingLine(path)) {
            FOutcome.Failures.push_back(FormatText(
                TranslateCore("%s was not added: a setting cannot hold a line break"), {path}));
            return;
        }
        if (!HasRoomFor(path)) {
            ++FLeftOut;
            return;
        }
        try {
            IndexOne(path);
        } catch (const std::exception& e) {
            FOutcome.Failures.push_back(e.what());
        }
    }

    // Whether the selection can take the file: always when it is selected
    // already, as the index it gets is.
    bool HasRoomFor(const std::string& path) const {
        return FOutcome.IndexFiles.size() < FRoom || FSelectedNames.count(UsablePath(path)) > 0;
    }

    // Where the file's text is read from once it is usable: itself, or a
    // link in the data folder when nothing can be written beside it.
    std::string UsablePath(const std::string& path) const {
        const std::string folder = os::TextOf(os::PathOf(path).parent_path());
        const bool beside = Writable(path) && Writable(folder);
        return beside ? path : CollectionLinkPath(FLinkFolder, path);
    }

    // Already selected through another name (its own index beside it, or a
    // link of the user's): a second index would double its weight.
    bool SelectedElsewhere(const std::string& target, const std::string& path) const {
        const auto selected = FSelected.find(target);
        return selected != FSelected.end() && !selected->second.count(UsablePath(path));
    }

    void IndexOne(const std::string& path) {
        const std::string karbuleFile = UsablePath(path);
        std::optional<TPlacedLink> link;
        if (karbuleFile != path) link.emplace(FLinkFolder, karbuleFile, path);
        const TIndexResult result = CreateIndex(karbuleFile);
        if (result.Separators == 0) {
            FOutcome.NotKarbuleFiles.push_back(path);
            return;
        }
        if (link) link->Keep();
        if (FAdded.insert(result.IndexFile).second) FOutcome.IndexFiles.push_back(result.IndexFile);
    }

    std::string FLinkFolder;
    std::vector<fs::path> FMissingFolders; // deepest first
    std::vector<std::string> FSelectedFiles;
    std::set<std::string> FSelectedNames;
    std::size_t FRoom;
    std::size_t FLeftOut = 0;     // files not reached for want of room
    std::set<std::string> FAdded; // FOutcome.IndexFiles, to look in
    std::set<std::string> FSeen;
    std::map<std::string, std::set<std::string>> FSelected; // target -> selected names
    TAddOutcome FOutcome;
};

bool UnderFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// Every name a path may give for a selected index file.
bool Names(const std::string& path, const std::string& indexFile, const std::string& linkFolder) {
    const std::string karbuleFile = RemoveExt(indexFile);
    const std::string source = CollectionSource(karbuleFile, linkFolder);
    for (const std::string& name : {indexFile, karbuleFile, source}) {
        if (path == name) return true;
        if (os::PathOf(name).parent_path() == os::PathOf(path)) return true;
    }
    const std::string target = Target(path);
    return !target.empty() && target == Target(karbuleFile);
}

bool IsOwnLink(const std::string& karbuleFile, const std::string& linkFolder) {
    return UnderFolder(karbuleFile, linkFolder) && IsLink(karbuleFile);
}

// Our own link and its index, once the file is out of the selection, and
// the folders under linkFolder that held nothing else.
void DeleteOwnFiles(const std::string& indexFile, const std::string& linkFolder) {
    const std::string karbuleFile = RemoveExt(indexFile);
    if (!IsOwnLink(karbuleFile, linkFolder)) return;
    std::error_code ignored;
    fs::remove(os::PathOf(indexFile), ignored);
    fs::remove(os::PathOf(karbuleFile), ignored);
    // rmdir takes only an empty folder: one holding anything stays, and so
    // does every folder above.
    for (fs::path folder = os::PathOf(karbuleFile).parent_path();
         UnderFolder(os::TextOf(folder), linkFolder) && !os::RemoveFolder(os::TextOf(folder));)
        folder = folder.parent_path();
}

} // namespace

std::vector<std::string> KarbuleFilesOf(const std::vector<std::string>& indexFiles) {
    std::vector<std::string> files;
    for (const auto& indexFile : indexFiles)
        files.push_back(RemoveExt(indexFile));
    return files;
}

std::string CollectionsFolder() {
    return Absolute(os::TextOf(os::PathOf(DataHome()) / "karbules" / "collections"));
}

std::string CollectionLinkPath(const std::string& linkFolder, const std::string& source) {
    return linkFolder + Absolute(source);
}

std::string CollectionSource(const std::string& karbuleFile, const std::string& linkFolder) {
    if (!UnderFolder(karbuleFile, linkFolder) || !IsLink(karbuleFile)) return karbuleFile;
    std::error_code error;
    const auto target = fs::read_symlink(os::PathOf(karbuleFile), error);
    return error ? karbuleFile : os::TextOf(target);
}

bool IsCollectionSideFile(const std::string& name) {
    const std::string ext = AsciiLower(ExtractExt(name));
    return ext == ".dat" || ext == ".ndx" || ext == ".pos";
}

TAddOutcome AddCollections(const std::vector<std::string>& paths, const std::string& linkFolder,
                           const std::vector<std::string>& selectedKarbuleFiles,
                           std::optional<std::size_t> room) {
    const std::size_t selected = selectedKarbuleFiles.size();
    const auto most = static_cast<std::size_t>(MaxIndexFiles);
    // Each folder the indexes go to is swept for killed writes once.
    const TSweepOncePerFolder sweep;
    TCollectionAdder adder(linkFolder, selectedKarbuleFiles,
                           room.value_or(selected < most ? most - selected : 0));
    for (const auto& path : paths)
        adder.AddPath(path);
    return adder.Outcome();
}

TFileList AddToSelection(TIniFile& ini, const std::vector<std::string>& indexFiles) {
    TFileList list;
    try {
        // The selection read and written as one step: another copy's change
        // made meanwhile is kept.
        const TSettingsLock lock(ini.FileName());
        ini.ReloadIfChanged();
        std::vector<std::string> files = LoadFileList(ini, nullptr).IndexFiles;
        std::set<std::string> known(files.begin(), files.end());
        for (const auto& file : indexFiles)
            if (known.insert(file).second) files.push_back(file);
        TPendingLinks::NoteSettings(ini.FileName());
        list = SelectKarbuleFiles(ini, files);
    } catch (...) {
        // Not selected: the links made for them go now, not at the next add.
        TPendingLinks::Settle({});
        throw;
    }
    TPendingLinks::Done();
    return list;
}

TRemoveOutcome RemoveFromSelection(TIniFile& ini, const std::vector<std::string>& paths,
                                   const std::string& linkFolder) {
    const TSettingsLock lock(ini.FileName());
    ini.ReloadIfChanged();
    const std::vector<std::string> selected = LoadFileList(ini, nullptr).IndexFiles;
    TPendingLinks::CleanUp(linkFolder, KarbuleFilesOf(selected));
    std::vector<bool> drop(selected.size(), false);
    TRemoveOutcome outcome;
    for (const auto& given : paths) {
        const std::string path = Absolute(given);
        bool named = false;
        for (std::size_t i = 0; i < selected.size(); ++i) {
            if (!Names(path, selected[i], linkFolder)) continue;
            named = true;
            drop[i] = true;
        }
        if (!named) outcome.NotSelected.push_back(path);
    }
    std::vector<std::string> kept;
    std::vector<std::string> dropped;
    for (std::size_t i = 0; i < selected.size(); ++i)
        (drop[i] ? dropped : kept).push_back(selected[i]);
    outcome.Removed = static_cast<int>(dropped.size());
    if (dropped.empty()) {
        outcome.List = LoadFileList(ini, nullptr);
        return outcome;
    }
    // Noted first: a kill between the selection and the deletes leaves the
    // links to the next add or remove.
    for (const auto& file : dropped)
        if (IsOwnLink(RemoveExt(file), linkFolder))
            TPendingLinks::NoteLink(linkFolder, RemoveExt(file));
    TPendingLinks::NoteSettings(ini.FileName());
    try {
        outcome.List = SelectKarbuleFiles(ini, kept);
    } catch (...) {
        TPendingLinks::Settle(KarbuleFilesOf(selected));
        throw;
    }
    for (const auto& file : dropped)
        DeleteOwnFiles(file, linkFolder);
    TPendingLinks::Done();
    return outcome;
}

} // namespace karbules
