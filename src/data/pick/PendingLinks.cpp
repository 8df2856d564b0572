/*
 * Keeps an append-only note in each collections folder where this process notes links, so that
 * links no selection came to hold can be found and removed later. Settling reads a note back,
 * removes the links that neither the caller's list nor a noted settings file holds, then the note
 * itself. The process's own notes lie in one map guarded by a mutex, while CleanUp works from the
 * folder's listing and passes by notes that are still locked. NoteSettings reaches only notes that
 * exist already, so links have to be noted before it.
 */
#include "pick/PendingLinks.h"

#include "os/Files.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/SafeFile.h"
#include "pick/FileList.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace karbules {

namespace {

namespace fs = std::filesystem;

const std::string NoteMark = ".pending-";
constexpr char LinkTag = 'L';
constexpr char SettingsTag = 'S';

struct TNote {
    std::string Path;
    TFileHandle File; // locked while this process lives
};

// This process's notes, by collections folder.
std::mutex NotesMutex;
std::map<std::string, TNote>& Notes() {
    static std::map<std::string, TNote> notes;
    return notes;
}

void AppendRecord(const TFileHandle& file, char tag, const std::string& path) {
    std::string record(1, tag);
    record += path;
    record += '\0';
    // One write: a kill leaves the record whole or cut, and a cut one is ignored.
    std::size_t done = 0;
    (void)os::WriteOnce(file, record.data(), record.size(), done);
}

// The caller holds NotesMutex. The note is made at first use, and the reference stays good until
// the map is cleared.
TNote& OwnNote(const std::string& linkFolder) {
    auto& notes = Notes();
    if (const auto found = notes.find(linkFolder); found != notes.end()) return found->second;
    static std::atomic<unsigned> counter{0};
    os::TOpen open;
    open.Access = os::TAccess::ReadWrite;
    open.Append = true;
    open.Create = os::TCreate::New;
    open.NoWait = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = linkFolder + "/" + NoteMark + std::to_string(os::ProcessId()) +
                                 "-" + std::to_string(counter++);
        std::error_code error;
        TFileHandle file = os::Open(path, open, error);
        // A gone process with the same pid may have left this name: its note is not touched, and
        // the next counter value gives another.
        if (error == std::errc::file_exists) continue;
        if (error) RaiseFileError(N_("Cannot create file"), path, error);
        (void)os::Lock(file, os::TLockWait::Yes);
        return notes.emplace(linkFolder, TNote{path, std::move(file)}).first->second;
    }
    RaiseFileError(N_("Cannot create file"), linkFolder + "/" + NoteMark,
                   std::make_error_code(std::errc::file_exists));
}

struct TNoteText {
    std::vector<std::string> Links;
    std::vector<std::string> SettingsFiles;
};

// A record counts only once its zero byte is found, so a tail cut short by a kill is dropped.
TNoteText ReadNote(const TFileHandle& file) {
    std::string bytes;
    char piece[4096];
    for (std::size_t n = 0; !os::ReadAt(file, piece, sizeof piece, bytes.size(), n) && n > 0;)
        bytes.append(piece, n);
    TNoteText text;
    std::size_t at = 0;
    for (std::size_t end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1) {
        // An empty record has no tag byte to look at.
        if (end == at) continue;
        const std::string path = bytes.substr(at + 1, end - at - 1);
        if (bytes[at] == LinkTag) text.Links.push_back(path);
        if (bytes[at] == SettingsTag) text.SettingsFiles.push_back(path);
    }
    return text;
}

// Compares text alone: "/a/b/c" is under "/a/b", but "/a/bcd", "/a/b/" and "/a/b" itself are not.
bool UnderFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// The pid in a note's name, for the temporary names its process used.
std::string WriterOf(const std::string& notePath) {
    // From ".pending-123-0" this takes "123".
    const std::string name = os::TextOf(os::PathOf(notePath).filename());
    const std::string rest = name.substr(NoteMark.size());
    return rest.substr(0, rest.find('-'));
}

// Removes what a note names that no selection holds, then the note.
void SettleNote(const std::string& linkFolder, const std::string& notePath, const TFileHandle& file,
                const std::vector<std::string>& selectedKarbuleFiles) {
    const TNoteText note = ReadNote(file);
    std::set<std::string> held(selectedKarbuleFiles.begin(), selectedKarbuleFiles.end());
    for (const auto& settings : note.SettingsFiles) {
        try {
            // The list names index files, but held is compared with links, so the extension comes
            // off first.
            for (const auto& indexFile : LoadFileList(TIniFile(settings), nullptr).IndexFiles)
                held.insert(RemoveExt(indexFile));
        } catch (const EKarbuleError&) {
            return; // which links it holds is not known: they stay, and so does the note
        }
    }
    const std::string writer = WriterOf(notePath);
    for (const auto& link : note.Links) {
        if (!UnderFolder(link, linkFolder) || held.count(link)) continue;
        std::error_code ignored;
        // Where something other than a link now stands, it and the index beside it are left alone.
        // The index goes before the link: after a kill between the two, the link is still there
        // for the next settling to find.
        if (os::LinkStatusOf(link, ignored).IsLink()) {
            fs::remove(os::PathOf(link + ".ndx"), ignored);
            fs::remove(os::PathOf(link), ignored);
        }
        fs::remove(os::PathOf(link + ".link-" + writer), ignored);
        // Climbs until a folder cannot be removed, as when it still holds something. linkFolder is
        // not under itself, so it stays even when empty.
        for (fs::path folder = os::PathOf(link).parent_path();
             UnderFolder(os::TextOf(folder), linkFolder) && !os::RemoveFolder(os::TextOf(folder));)
            folder = folder.parent_path();
    }
    (void)os::RemoveFile(notePath);
}

} // namespace

bool TPendingLinks::IsNoteName(const std::string& fileName) {
    return fileName.rfind(NoteMark, 0) == 0;
}

void TPendingLinks::NoteLink(const std::string& linkFolder, const std::string& link) {
    const std::lock_guard<std::mutex> guard(NotesMutex);
    AppendRecord(OwnNote(linkFolder).File, LinkTag, link);
}

void TPendingLinks::NoteSettings(const std::string& settingsFile) {
    const std::lock_guard<std::mutex> guard(NotesMutex);
    // The note may be settled by a process with another working folder, where a relative path
    // would name another file.
    const std::string absolute =
        os::TextOf(fs::absolute(os::PathOf(settingsFile)).lexically_normal());
    for (auto& [folder, note] : Notes())
        AppendRecord(note.File, SettingsTag, absolute);
}

void TPendingLinks::Done() {
    const std::lock_guard<std::mutex> guard(NotesMutex);
    for (auto& [folder, note] : Notes())
        (void)os::RemoveFile(note.Path);
    // A NoteLink after this starts a new note.
    Notes().clear();
}

void TPendingLinks::Settle(const std::vector<std::string>& selectedKarbuleFiles) {
    const std::lock_guard<std::mutex> guard(NotesMutex);
    for (auto& [folder, note] : Notes())
        SettleNote(folder, note.Path, note.File, selectedKarbuleFiles);
    // A note that SettleNote kept, as a settings file could not be read, is forgotten here as
    // well; its file stays for a later CleanUp.
    Notes().clear();
}

void TPendingLinks::CleanUp(const std::string& linkFolder,
                            const std::vector<std::string>& selectedKarbuleFiles) {
    std::vector<std::string> names;
    // A folder that cannot be listed is passed over without an error.
    if (os::ListFolder(linkFolder, names)) return;
    std::erase_if(names, [](const std::string& name) { return !IsNoteName(name); });
    os::TOpen open;
    open.NoWait = false;
    for (const auto& name : names) {
        const std::string path = linkFolder + "/" + name;
        std::error_code error;
        const TFileHandle note = os::Open(path, open, error);
        // A note still locked belongs to a process at work (this one's too).
        if (error || os::Lock(note, os::TLockWait::No)) continue;
        const TFileStatus status = os::StatusOf(note, error);
        if (error || !status.IsRegular() || status.Owner != TFileOwner::Mine) continue;
        // The handle keeps its lock until the note is settled, so another process's CleanUp passes
        // it by meanwhile.
        SettleNote(linkFolder, path, note, selectedKarbuleFiles);
    }
}

} // namespace karbules
