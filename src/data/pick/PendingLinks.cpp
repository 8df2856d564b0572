#include "pick/PendingLinks.h"

#include "os/SafeFile.h"
#include "pick/FileList.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

void AppendRecord(int fd, char tag, const std::string& path) {
    std::string record(1, tag);
    record += path;
    record += '\0';
    // One write: a kill leaves the record whole or cut, and a cut one is ignored.
    (void)!::write(fd, record.data(), record.size());
}

TNote& OwnNote(const std::string& linkFolder) {
    auto& notes = Notes();
    if (const auto found = notes.find(linkFolder); found != notes.end()) return found->second;
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = linkFolder + "/" + NoteMark + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter++);
        TFileHandle file(::open(
            path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file && errno == EEXIST) continue;
        if (!file) RaiseFileError(N_("Cannot create file"), path, errno);
        ::flock(file.Get(), LOCK_EX);
        return notes.emplace(linkFolder, TNote{path, std::move(file)}).first->second;
    }
    RaiseFileError(N_("Cannot create file"), linkFolder + "/" + NoteMark, EEXIST);
}

struct TNoteText {
    std::vector<std::string> Links;
    std::vector<std::string> SettingsFiles;
};

TNoteText ReadNote(int fd) {
    std::string bytes;
    char piece[4096];
    for (ssize_t n; (n = ::pread(fd, piece, sizeof piece, static_cast<off_t>(bytes.size()))) > 0;)
        bytes.append(piece, static_cast<std::size_t>(n));
    TNoteText text;
    std::size_t at = 0;
    for (std::size_t end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1) {
        if (end == at) continue;
        const std::string path = bytes.substr(at + 1, end - at - 1);
        if (bytes[at] == LinkTag) text.Links.push_back(path);
        if (bytes[at] == SettingsTag) text.SettingsFiles.push_back(path);
    }
    return text;
}

bool UnderFolder(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

// The pid in a note's name, for the temporary names its process used.
std::string WriterOf(const std::string& notePath) {
    const std::string name = fs::path(notePath).filename().string();
    const std::string rest = name.substr(NoteMark.size());
    return rest.substr(0, rest.find('-'));
}

// Removes what a note names that no selection holds, then the note.
void SettleNote(const std::string& linkFolder, const std::string& notePath, int fd,
                const std::vector<std::string>& selectedKarbuleFiles) {
    const TNoteText note = ReadNote(fd);
    std::set<std::string> held(selectedKarbuleFiles.begin(), selectedKarbuleFiles.end());
    for (const auto& settings : note.SettingsFiles) {
        try {
            for (const auto& indexFile : LoadFileList(TIniFile(settings), nullptr).IndexFiles)
                held.insert(RemoveExt(indexFile));
        } catch (const EKarbuleError&) {
            return; // which links it holds is not known: they stay, and so does the note
        }
    }
    const std::string writer = WriterOf(notePath);
    for (const auto& link : note.Links) {
        if (!UnderFolder(link, linkFolder) || held.count(link)) continue;
        struct stat st {};
        std::error_code ignored;
        if (::lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            fs::remove(link + ".ndx", ignored);
            fs::remove(link, ignored);
        }
        fs::remove(link + ".link-" + writer, ignored);
        for (fs::path folder = fs::path(link).parent_path();
             UnderFolder(folder.string(), linkFolder) && ::rmdir(folder.c_str()) == 0;)
            folder = folder.parent_path();
    }
    ::unlink(notePath.c_str());
}

} // namespace

bool TPendingLinks::IsNoteName(const std::string& fileName) {
    return fileName.rfind(NoteMark, 0) == 0;
}

void TPendingLinks::NoteLink(const std::string& linkFolder, const std::string& link) {
    const std::lock_guard<std::mutex> guard(NotesMutex);
    AppendRecord(OwnNote(linkFolder).File.Get(), LinkTag, link);
}

void TPendingLinks::NoteSettings(const std::string& settingsFile) {
    const std::lock_guard<std::mutex> guard(NotesMutex);
    const std::string absolute = fs::absolute(settingsFile).lexically_normal().string();
    for (auto& [folder, note] : Notes())
        AppendRecord(note.File.Get(), SettingsTag, absolute);
}

void TPendingLinks::Done() {
    const std::lock_guard<std::mutex> guard(NotesMutex);
    for (auto& [folder, note] : Notes())
        ::unlink(note.Path.c_str());
    Notes().clear();
}

void TPendingLinks::Settle(const std::vector<std::string>& selectedKarbuleFiles) {
    const std::lock_guard<std::mutex> guard(NotesMutex);
    for (auto& [folder, note] : Notes())
        SettleNote(folder, note.Path, note.File.Get(), selectedKarbuleFiles);
    Notes().clear();
}

void TPendingLinks::CleanUp(const std::string& linkFolder,
                            const std::vector<std::string>& selectedKarbuleFiles) {
    DIR* dir = ::opendir(linkFolder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (IsNoteName(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const auto& name : names) {
        const std::string path = linkFolder + "/" + name;
        const TFileHandle note(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        // A note still locked belongs to a process at work (this one's too).
        if (!note || ::flock(note.Get(), LOCK_EX | LOCK_NB) != 0) continue;
        struct stat st {};
        if (::fstat(note.Get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        SettleNote(linkFolder, path, note.Get(), selectedKarbuleFiles);
    }
}

} // namespace karbules
