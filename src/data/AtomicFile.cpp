#include "AtomicFile.h"

#include "KarbuleError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace karbules {

namespace {

constexpr std::size_t FlushThreshold = 1 << 20;
constexpr std::size_t DirectWriteBytes = 32 * 1024;

std::string FolderOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

TAtomicFileWriter::TAtomicFileWriter(std::string path, std::string failureText)
    : path_(std::move(path)), target_(ResolveLinks(path_)), failureText_(std::move(failureText)) {
    // A read-only file stays read-only for us too, as it would for a direct write.
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && ::access(target_.c_str(), W_OK) != 0) Fail(errno);

    std::string pattern = target_ + ".XXXXXX";
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0 && exists && (errno == EACCES || errno == EPERM)) {
        // A writable file in a folder we may not write to: only writing it
        // in place is possible, as a direct write would do.
        OpenInPlace();
        return;
    }
    if (fd_ < 0) Fail(errno);
    tempPath_ = pattern;
    // Some file systems refuse modes (FAT); the file is then as they make it.
    const mode_t mode = exists ? (existing.st_mode & 07777) : NewFileMode();
    (void)::fchmod(fd_, mode);
}

// A link is followed, so that the file it names gets the new content and
// the link stays a link.
std::string TAtomicFileWriter::ResolveLinks(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const auto resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

void TAtomicFileWriter::OpenInPlace() {
    // Not truncated yet: the old content stays until the new one is written.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
    inPlace_ = true;
}

TAtomicFileWriter::~TAtomicFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

void TAtomicFileWriter::Fail(int errorNumber) {
    RaiseFileError(failureText_, path_, errorNumber);
}

void TAtomicFileWriter::Write(std::string_view bytes) {
    // Large pieces go straight to the file, without a copy.
    if (buffer_.empty() && bytes.size() >= DirectWriteBytes) {
        WriteOut(bytes);
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= FlushThreshold) FlushBuffer();
}

void TAtomicFileWriter::WriteOut(std::string_view bytes) {
    written_ += bytes.size();
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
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
    if (inPlace_ && ::ftruncate(fd_, static_cast<off_t>(written_)) != 0) Fail(errno);
    // Only a hint to begin writing; the fsync that follows is the guarantee.
    (void)::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
}

void TAtomicFileWriter::SyncAndClose() {
    if (::fsync(fd_) != 0) Fail(errno);
    Close();
}

void TAtomicFileWriter::Close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(errno);
}

void TAtomicFileWriter::Publish() {
    if (inPlace_) return;
    if (::rename(tempPath_.c_str(), target_.c_str()) != 0) Fail(errno);
    tempPath_.clear();
}

void TAtomicFileWriter::Commit(TFolderSync folderSync) {
    StartWriteback();
    SyncAndClose();
    Publish();
    if (!inPlace_ && folderSync == TFolderSync::Yes) SyncFolder(FolderOf(target_));
}

void TAtomicFileWriter::CommitAll(const std::vector<TAtomicFileWriter*>& writers) {
    for (auto* writer : writers)
        writer->StartWriteback();
    // One sync of each file system takes the whole batch to the disk with one
    // journal commit, where a sync per file would wait for one each.
    std::set<dev_t> synced;
    for (auto* writer : writers) {
        struct stat status {};
        if (::fstat(writer->fd_, &status) != 0) writer->Fail(errno);
        if (synced.insert(status.st_dev).second && ::syncfs(writer->fd_) != 0) writer->Fail(errno);
    }
    for (auto* writer : writers)
        writer->Close();
    std::set<std::string> folders;
    for (auto* writer : writers) {
        writer->Publish();
        if (!writer->inPlace_) folders.insert(FolderOf(writer->target_));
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
