#include "store/AtomicFile.h"

#include "os/posix/Native.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace karbules {

namespace {

constexpr std::size_t FlushThreshold = 1 << 20;
constexpr std::size_t DirectWriteBytes = 32 * 1024;
const std::string TempMark = ".karbules-";
// A named temporary file this old belongs to no running write, even if
// its process id has been reused since.
constexpr std::chrono::hours StaleAge{1};

std::string FolderOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

std::string NameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    TFileHandle fd = os::posix::Adopt(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(os::posix::Descriptor(fd));
}

std::string RandomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 engine{std::random_device{}()};
    std::string suffix(6, 'x');
    for (char& c : suffix)
        c = letters[engine() % (sizeof letters - 1)];
    return suffix;
}

std::string TemporaryPath(const std::string& folder, const std::string& name) {
    return folder + "/." + name + TempMark + std::to_string(::getpid()) + "-" + RandomSuffix();
}

// The process id in one of our temporary names, or 0.
pid_t WriterOf(const std::string& fileName) {
    if (!TAtomicFileWriter::IsTemporaryName(fileName)) return 0;
    const auto mark = fileName.rfind(TempMark);
    return static_cast<pid_t>(std::atol(fileName.c_str() + mark + TempMark.size()));
}

bool IsRunning(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Whether the folder changed since this process last looked through it:
// a batch of many files in one folder then reads the folder once, not once
// per file.
bool ChangedSinceLastLook(const std::string& folder) {
    struct TLook {
        dev_t Device;
        ino_t Inode;
        timespec Modified;
    };
    static std::mutex mutex;
    static std::map<std::string, TLook> looks;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return true;
    const std::lock_guard<std::mutex> guard(mutex);
    const auto found = looks.find(folder);
    const bool same = found != looks.end() && found->second.Device == st.st_dev &&
                      found->second.Inode == st.st_ino &&
                      found->second.Modified.tv_sec == st.st_mtim.tv_sec &&
                      found->second.Modified.tv_nsec == st.st_mtim.tv_nsec;
    looks[folder] = TLook{st.st_dev, st.st_ino, st.st_mtim};
    return !same;
}

// The folders swept while a TSweepOncePerFolder lives.
struct TSweepScope {
    std::mutex Mutex;
    int Depth = 0;
    std::set<std::string> Swept;
};

TSweepScope& SweepScope() {
    static TSweepScope scope;
    return scope;
}

// False when the folder was swept already within a TSweepOncePerFolder.
bool FirstSweepInScope(const std::string& folder) {
    TSweepScope& scope = SweepScope();
    const std::lock_guard<std::mutex> guard(scope.Mutex);
    return scope.Depth == 0 || scope.Swept.insert(folder).second;
}

// Removes our own temporary files that a killed write left in the folder:
// those of processes that are gone, and any that are very old.
void RemoveStaleTemporaries(const std::string& folder) {
    if (!FirstSweepInScope(folder) || !ChangedSinceLastLook(folder)) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t writer = WriterOf(name);
        if (writer == 0) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        const auto modified = std::chrono::system_clock::from_time_t(st.st_mtim.tv_sec);
        if (writer != ::getpid() && (!IsRunning(writer) || now - modified > StaleAge))
            ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

bool WriteAll(int fd, std::string_view bytes, off_t at, int& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The old content back in place after a failed write: 0, or the reason it
// could not be.
int RestoreInPlace(int fd, const std::string& old) {
    int error = 0;
    if (!WriteAll(fd, old, 0, error)) return error;
    if (::ftruncate(fd, static_cast<off_t>(old.size())) != 0) return errno;
    (void)::fsync(fd);
    return 0;
}

} // namespace

bool TAtomicFileWriter::IsTemporaryName(const std::string& fileName) {
    const auto mark = fileName.rfind(TempMark);
    if (fileName.empty() || fileName[0] != '.' || mark == std::string::npos) return false;
    const std::string tail = fileName.substr(mark + TempMark.size());
    const auto dash = tail.find('-');
    return dash != std::string::npos && dash > 0 && tail.size() == dash + 7 &&
           tail.find_first_not_of("0123456789") == dash;
}

TAtomicFileWriter::TAtomicFileWriter(std::string path, std::string failureText)
    : FPath(std::move(path)), FFailureText(std::move(failureText)) {
    FTarget = ResolveFileLinks(FPath, FFailureText);
    FFolder = FolderOf(FTarget);

    struct stat existing {};
    FExists = ::lstat(FTarget.c_str(), &existing) == 0;
    if (FExists) {
        if (!S_ISREG(existing.st_mode)) Fail(N_("not a regular file"));
        // Root too: what it writes there would be the other user's to read.
        CheckOwnFileInOpenFolder(FPath, FTarget, os::posix::StatusFrom(existing), FFailureText);
        // A read-only file stays read-only for us too, as it would for a direct write.
        if (::access(FTarget.c_str(), W_OK) != 0) Fail(errno);
    }

    RemoveStaleTemporaries(FFolder);
    OpenTemporary(FExists ? (existing.st_mode & 07777) : NewFileMode());
    if (!FFd && FExists && (errno == EACCES || errno == EPERM)) {
        // A writable file in a folder we may not write to: only writing it
        // in place is possible, as a direct write would do; it keeps its owner.
        OpenInPlace();
        return;
    }
    if (!FFd) Fail(errno);
    const uid_t me = ::geteuid();
    if (FExists && me != 0 && existing.st_uid != me)
        Fail(N_("the file belongs to another user; replacing it would take it from them"));
    // Some file systems refuse modes (FAT); the file is then as they make it.
    (void)::fchmod(os::posix::Descriptor(FFd),
                   FExists ? (existing.st_mode & 07777) : NewFileMode());
    // Root replacing a user's file: a copy left as root's would take it from them.
    if (FExists && me == 0 &&
        ::fchown(os::posix::Descriptor(FFd), existing.st_uid, existing.st_gid) != 0)
        Fail(errno);
}

void TAtomicFileWriter::OpenTemporary(mode_t mode) {
    FFd = os::posix::Adopt(::open(FFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (FFd) {
        FNameless = true;
        return;
    }
    // Older kernels and some file systems have no nameless files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return;
    for (int attempt = 0; attempt < 100 && !FFd; ++attempt) {
        FTempPath = TemporaryPath(FFolder, NameOf(FTarget));
        FFd = os::posix::Adopt(
            ::open(FTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!FFd && errno != EEXIST) break;
    }
    if (!FFd) FTempPath.clear();
}

void TAtomicFileWriter::OpenInPlace() {
    // Not truncated yet: the old content stays until the new one is written.
    FFd = OpenFileForWriting(FPath, TWriteOpen::InPlace, FFailureText).File;
    FInPlace = true;
}

TAtomicFileWriter::~TAtomicFileWriter() {
    FFd.Reset();
    if (!FTempPath.empty()) ::unlink(FTempPath.c_str());
}

void TAtomicFileWriter::Fail(int errorNumber) {
    RaiseFileError(FFailureText, FPath, errorNumber);
}

void TAtomicFileWriter::Fail(const std::string& reason) {
    throw EKarbuleError(FileErrorText(FFailureText, FPath, TranslateCore(reason.c_str())));
}

void TAtomicFileWriter::Write(std::string_view bytes) {
    // In place, nothing is written before the whole is known and reserved.
    if (FInPlace) {
        FBuffer.append(bytes);
        return;
    }
    // Large pieces go straight to the file, without a copy.
    if (FBuffer.empty() && bytes.size() >= DirectWriteBytes) {
        WriteOut(bytes);
        return;
    }
    FBuffer.append(bytes);
    if (FBuffer.size() >= FlushThreshold) FlushBuffer();
}

void TAtomicFileWriter::WriteOut(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(os::posix::Descriptor(FFd), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void TAtomicFileWriter::FlushBuffer() {
    WriteOut(FBuffer);
    FBuffer.clear();
}

void TAtomicFileWriter::StartWriteback() {
    FlushBuffer();
    // Only a hint to begin writing; the fsync that follows is the guarantee.
    (void)::sync_file_range(os::posix::Descriptor(FFd), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void TAtomicFileWriter::CommitInPlace() {
    const int fd = os::posix::Descriptor(FFd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(errno);
    const auto oldSize = static_cast<std::size_t>(st.st_size);
    std::string old(oldSize, '\0');
    if (oldSize > 0 && ::pread(fd, old.data(), oldSize, 0) != static_cast<ssize_t>(oldSize))
        Fail(errno);

    // Reserving first means a full disk fails here, before a byte changed.
    if (!FBuffer.empty()) {
        const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(FBuffer.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            // What was reserved goes again; if it cannot, that is the news.
            if (::ftruncate(fd, static_cast<off_t>(oldSize)) != 0) Fail(errno);
            Fail(reserved);
        }
    }
    int error = 0;
    if (!WriteAll(fd, FBuffer, 0, error) ||
        ::ftruncate(fd, static_cast<off_t>(FBuffer.size())) != 0 || ::fsync(fd) != 0) {
        if (error == 0) error = errno;
        // Put the old content back, so that the failure reported is the
        // whole story; when that fails too, the file is no longer as it was
        // and the reason reported is the one that left it so.
        if (const int restored = RestoreInPlace(fd, old); restored != 0) error = restored;
        Fail(error);
    }
    if (const int closed = FFd.Close().value(); closed != 0) Fail(closed);
}

void TAtomicFileWriter::GiveName() {
    // Straight to the target when there is none yet: O_EXCL semantics, so
    // a file or link that appeared meanwhile is never followed.
    const std::string fdPath = "/proc/self/fd/" + std::to_string(os::posix::Descriptor(FFd));
    if (!FExists &&
        ::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, FTarget.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTempPath = TemporaryPath(FFolder, NameOf(FTarget));
        if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, FTempPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        const int error = errno;
        FTempPath.clear();
        if (error != EEXIST) Fail(error);
    }
    if (FTempPath.empty()) Fail(EEXIST);
    if (::rename(FTempPath.c_str(), FTarget.c_str()) != 0) Fail(errno);
    FTempPath.clear();
}

void TAtomicFileWriter::Publish() {
    if (FNameless) {
        GiveName();
        if (const int closed = FFd.Close().value(); closed != 0) Fail(closed);
        return;
    }
    if (const int closed = FFd.Close().value(); closed != 0) Fail(closed);
    if (::rename(FTempPath.c_str(), FTarget.c_str()) != 0) Fail(errno);
    FTempPath.clear();
}

void TAtomicFileWriter::Commit(TFolderSync folderSync) {
    if (FInPlace) {
        CommitInPlace();
        return;
    }
    StartWriteback();
    if (::fsync(os::posix::Descriptor(FFd)) != 0) Fail(errno);
    Publish();
    if (folderSync == TFolderSync::Yes) SyncFolder(FFolder);
}

void TAtomicFileWriter::CommitAll(const std::vector<TAtomicFileWriter*>& writers) {
    // A file written in place is whole, or has its old content back, before
    // any other file of the batch is renamed.
    for (auto* writer : writers) {
        if (writer->FInPlace)
            writer->CommitInPlace();
        else
            writer->StartWriteback();
    }
    // One sync of each file system takes the whole batch to the disk with one
    // journal commit, where a sync per file would wait for one each.
    std::set<dev_t> synced;
    for (auto* writer : writers) {
        if (writer->FInPlace) continue;
        struct stat status {};
        if (::fstat(os::posix::Descriptor(writer->FFd), &status) != 0) writer->Fail(errno);
        if (synced.insert(status.st_dev).second &&
            ::syncfs(os::posix::Descriptor(writer->FFd)) != 0)
            writer->Fail(errno);
    }
    std::set<std::string> folders;
    for (auto* writer : writers) {
        if (writer->FInPlace) continue;
        writer->Publish();
        folders.insert(writer->FFolder);
    }
    for (const auto& folder : folders)
        SyncFolder(folder);
}

TSweepOncePerFolder::TSweepOncePerFolder() {
    TSweepScope& scope = SweepScope();
    const std::lock_guard<std::mutex> guard(scope.Mutex);
    ++scope.Depth;
}

TSweepOncePerFolder::~TSweepOncePerFolder() {
    TSweepScope& scope = SweepScope();
    const std::lock_guard<std::mutex> guard(scope.Mutex);
    if (--scope.Depth == 0) scope.Swept.clear();
}

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::string& failureText, TFolderSync folderSync) {
    TAtomicFileWriter writer(path, failureText);
    writer.Write(bytes);
    writer.Commit(folderSync);
}

} // namespace karbules
