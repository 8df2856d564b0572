#include "AtomicFile.h"

#include "KarbuleError.h"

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
    TFileHandle fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.Get());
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
        dev_t device;
        ino_t inode;
        timespec modified;
    };
    static std::mutex mutex;
    static std::map<std::string, TLook> looks;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return true;
    const std::lock_guard<std::mutex> guard(mutex);
    const auto found = looks.find(folder);
    const bool same = found != looks.end() && found->second.device == st.st_dev &&
                      found->second.inode == st.st_ino &&
                      found->second.modified.tv_sec == st.st_mtim.tv_sec &&
                      found->second.modified.tv_nsec == st.st_mtim.tv_nsec;
    looks[folder] = TLook{st.st_dev, st.st_ino, st.st_mtim};
    return !same;
}

// Removes our own temporary files that a killed write left in the folder:
// those of processes that are gone, and any that are very old.
void RemoveStaleTemporaries(const std::string& folder) {
    if (!ChangedSinceLastLook(folder)) return;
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
    : path_(std::move(path)), failureText_(std::move(failureText)) {
    target_ = ResolveFileLinks(path_, failureText_);
    folder_ = FolderOf(target_);

    struct stat existing {};
    exists_ = ::lstat(target_.c_str(), &existing) == 0;
    if (exists_) {
        if (!S_ISREG(existing.st_mode)) Fail("not a regular file");
        // A read-only file stays read-only for us too, as it would for a direct write.
        if (::access(target_.c_str(), W_OK) != 0) Fail(errno);
    }

    RemoveStaleTemporaries(folder_);
    OpenTemporary(exists_ ? (existing.st_mode & 07777) : NewFileMode());
    if (!fd_ && exists_ && (errno == EACCES || errno == EPERM)) {
        // A writable file in a folder we may not write to: only writing it
        // in place is possible, as a direct write would do; it keeps its owner.
        OpenInPlace();
        return;
    }
    if (!fd_) Fail(errno);
    const uid_t me = ::geteuid();
    if (exists_ && me != 0 && existing.st_uid != me)
        Fail("the file belongs to another user; replacing it would take it from them");
    // Some file systems refuse modes (FAT); the file is then as they make it.
    (void)::fchmod(fd_.Get(), exists_ ? (existing.st_mode & 07777) : NewFileMode());
    if (exists_ && ::geteuid() == 0) (void)::fchown(fd_.Get(), existing.st_uid, existing.st_gid);
}

void TAtomicFileWriter::OpenTemporary(mode_t mode) {
    fd_ = TFileHandle(::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (fd_) {
        nameless_ = true;
        return;
    }
    // Older kernels and some file systems have no nameless files.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return;
    for (int attempt = 0; attempt < 100 && !fd_; ++attempt) {
        tempPath_ = TemporaryPath(folder_, NameOf(target_));
        fd_ = TFileHandle(
            ::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!fd_ && errno != EEXIST) break;
    }
    if (!fd_) tempPath_.clear();
}

void TAtomicFileWriter::OpenInPlace() {
    // Not truncated yet: the old content stays until the new one is written.
    fd_ = TFileHandle(::open(target_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!fd_) Fail(errno);
    inPlace_ = true;
}

TAtomicFileWriter::~TAtomicFileWriter() {
    fd_.Reset();
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void TAtomicFileWriter::Fail(int errorNumber) {
    RaiseFileError(failureText_, path_, errorNumber);
}

void TAtomicFileWriter::Fail(const std::string& reason) {
    throw EKarbuleError(failureText_ + " " + path_ + ": " + reason);
}

void TAtomicFileWriter::Write(std::string_view bytes) {
    // In place, nothing is written before the whole is known and reserved.
    if (inPlace_) {
        buffer_.append(bytes);
        return;
    }
    // Large pieces go straight to the file, without a copy.
    if (buffer_.empty() && bytes.size() >= DirectWriteBytes) {
        WriteOut(bytes);
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= FlushThreshold) FlushBuffer();
}

void TAtomicFileWriter::WriteOut(std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void TAtomicFileWriter::FlushBuffer() {
    WriteOut(buffer_);
    buffer_.clear();
}

void TAtomicFileWriter::StartWriteback() {
    FlushBuffer();
    // Only a hint to begin writing; the fsync that follows is the guarantee.
    (void)::sync_file_range(fd_.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

void TAtomicFileWriter::CommitInPlace() {
    const int fd = fd_.Get();
    struct stat st {};
    if (::fstat(fd, &st) != 0) Fail(errno);
    const auto oldSize = static_cast<std::size_t>(st.st_size);
    std::string old(oldSize, '\0');
    if (oldSize > 0 && ::pread(fd, old.data(), oldSize, 0) != static_cast<ssize_t>(oldSize))
        Fail(errno);

    // Reserving first means a full disk fails here, before a byte changed.
    if (!buffer_.empty()) {
        const int reserved = ::posix_fallocate(fd, 0, static_cast<off_t>(buffer_.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
            (void)::ftruncate(fd, static_cast<off_t>(oldSize));
            Fail(reserved);
        }
    }
    int error = 0;
    if (!WriteAll(fd, buffer_, 0, error) ||
        ::ftruncate(fd, static_cast<off_t>(buffer_.size())) != 0 || ::fsync(fd) != 0) {
        if (error == 0) error = errno;
        // Put the old content back, so that the failure reported is the whole story.
        int ignored = 0;
        (void)WriteAll(fd, old, 0, ignored);
        (void)::ftruncate(fd, static_cast<off_t>(oldSize));
        (void)::fsync(fd);
        Fail(error);
    }
    if (const int closed = fd_.Close(); closed != 0) Fail(closed);
}

void TAtomicFileWriter::GiveName() {
    // Straight to the target when there is none yet: O_EXCL semantics, so
    // a file or link that appeared meanwhile is never followed.
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd_.Get());
    if (!exists_ &&
        ::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, target_.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath_ = TemporaryPath(folder_, NameOf(target_));
        if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, tempPath_.c_str(), AT_SYMLINK_FOLLOW) == 0)
            break;
        const int error = errno;
        tempPath_.clear();
        if (error != EEXIST) Fail(error);
    }
    if (tempPath_.empty()) Fail(EEXIST);
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) Fail(errno);
    tempPath_.clear();
}

void TAtomicFileWriter::Publish() {
    if (nameless_) {
        GiveName();
        if (const int closed = fd_.Close(); closed != 0) Fail(closed);
        return;
    }
    if (const int closed = fd_.Close(); closed != 0) Fail(closed);
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) Fail(errno);
    tempPath_.clear();
}

void TAtomicFileWriter::Commit(TFolderSync folderSync) {
    if (inPlace_) {
        CommitInPlace();
        return;
    }
    StartWriteback();
    if (::fsync(fd_.Get()) != 0) Fail(errno);
    Publish();
    if (folderSync == TFolderSync::Yes) SyncFolder(folder_);
}

void TAtomicFileWriter::CommitAll(const std::vector<TAtomicFileWriter*>& writers) {
    // A file written in place is whole, or has its old content back, before
    // any other file of the batch is renamed.
    for (auto* writer : writers) {
        if (writer->inPlace_)
            writer->CommitInPlace();
        else
            writer->StartWriteback();
    }
    // One sync of each file system takes the whole batch to the disk with one
    // journal commit, where a sync per file would wait for one each.
    std::set<dev_t> synced;
    for (auto* writer : writers) {
        if (writer->inPlace_) continue;
        struct stat status {};
        if (::fstat(writer->fd_.Get(), &status) != 0) writer->Fail(errno);
        if (synced.insert(status.st_dev).second && ::syncfs(writer->fd_.Get()) != 0)
            writer->Fail(errno);
    }
    std::set<std::string> folders;
    for (auto* writer : writers) {
        if (writer->inPlace_) continue;
        writer->Publish();
        folders.insert(writer->folder_);
    }
    for (const auto& folder : folders)
        SyncFolder(folder);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::string& failureText, TFolderSync folderSync) {
    TAtomicFileWriter writer(path, failureText);
    writer.Write(bytes);
    writer.Commit(folderSync);
}

} // namespace karbules
