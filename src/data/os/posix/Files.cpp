/*
 * Carries out file operations with POSIX calls and turns their results into handles, statuses and
 * error codes. Open and ReopenToRead give a handle that owns its descriptor; the other functions
 * only borrow it. Where PlannedFault is asked, a fault it returns is handed back before the system
 * is called. Read, ReadAt, WriteAll and WriteAllAt try again after a signal interrupts them;
 * elsewhere an interruption comes back as an error.
 */
#include "os/Files.h"

#include "os/FaultInjection.h"
#include "os/posix/Native.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace karbules::os {

namespace {

// Must run right after the failed call, since a later call may change errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

int Fd(const TFileHandle& file) {
    return posix::Descriptor(file);
}

int FlagsOf(const TOpen& how) {
    int flags = how.Access == TAccess::Read    ? O_RDONLY
                : how.Access == TAccess::Write ? O_WRONLY
                                               : O_RDWR;
    if (how.Append) flags |= O_APPEND;
    // With O_EXCL the open fails if anything bears the name, even a link that leads nowhere.
    if (how.Create == TCreate::New) flags |= O_CREAT | O_EXCL;
    if (how.Create == TCreate::OrEmpty) flags |= O_CREAT | O_TRUNC;
    // Covers only the last part of the path; links in the folders before it are still followed.
    if (!how.FollowLink) flags |= O_NOFOLLOW;
    if (how.NoWait) flags |= O_NONBLOCK;
    return flags | O_CLOEXEC | O_NOCTTY;
}

TFileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return TFileKind::Regular;
    if (S_ISDIR(mode)) return TFileKind::Folder;
    if (S_ISLNK(mode)) return TFileKind::Link;
    return TFileKind::Other;
}

// A missing file also sets error; the kind tells the cases apart. ENOENT and ENOTDIR leave the
// default kind, while a refusal such as EACCES gives Other.
TFileStatus StatusOrMissing(int result, const struct stat& st, std::error_code& error) {
    error.clear();
    if (result == 0) return posix::StatusFrom(st);
    error = LastError();
    TFileStatus status;
    // Unknown rather than missing when the system cannot look.
    if (errno != ENOENT && errno != ENOTDIR) status.Kind = TFileKind::Other;
    return status;
}

} // namespace

namespace posix {

TFileStatus StatusFrom(const struct stat& st) {
    TFileStatus status;
    status.Kind = KindOf(st.st_mode);
    status.Identity.Device = st.st_dev;
    status.Identity.Inode = st.st_ino;
    status.Identity.Size = static_cast<std::uint64_t>(st.st_size);
    status.Identity.ModifiedSec = st.st_mtim.tv_sec;
    status.Identity.ModifiedNsec = st.st_mtim.tv_nsec;
    status.Identity.ChangedSec = st.st_ctim.tv_sec;
    status.Identity.ChangedNsec = st.st_ctim.tv_nsec;
    // Mine is tested first, so when root runs the program root's files are Mine, not Root.
    status.Owner = st.st_uid == ::geteuid() ? TFileOwner::Mine
                   : st.st_uid == 0         ? TFileOwner::Root
                                            : TFileOwner::Another;
    status.OwnerId = st.st_uid;
    status.GroupId = st.st_gid;
    // Keeps the set-id and sticky bits along with the access bits: mode 0100644 gives 0644, and a
    // folder of mode 041777 gives 01777, with OthersMayWrite and Sticky both true.
    status.Permissions = st.st_mode & 07777;
    status.OthersMayWrite = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    status.Sticky = (st.st_mode & S_ISVTX) != 0;
    status.Links = st.st_nlink;
    return status;
}

// Fields that TFileStatus does not carry, such as the access time, stay zero.
struct stat StatFrom(const TFileStatus& status) {
    struct stat st {};
    const TFileIdentity& id = status.Identity;
    st.st_dev = id.Device;
    st.st_ino = id.Inode;
    st.st_size = static_cast<off_t>(id.Size);
    st.st_mtim = {id.ModifiedSec, id.ModifiedNsec};
    st.st_ctim = {id.ChangedSec, id.ChangedNsec};
    st.st_uid = static_cast<uid_t>(status.OwnerId);
    st.st_gid = static_cast<gid_t>(status.GroupId);
    st.st_nlink = status.Links;
    const mode_t kind = status.Kind == TFileKind::Regular  ? S_IFREG
                        : status.Kind == TFileKind::Folder ? S_IFDIR
                        : status.Kind == TFileKind::Link   ? S_IFLNK
                                                           : 0;
    // Permissions hold no type bits, so the kind is added back: Regular with 0644 gives 0100644.
    // Other gives no type bits.
    st.st_mode = kind | status.Permissions;
    return st;
}

} // namespace posix

TFileHandle Open(const std::string& path, const TOpen& how, std::error_code& error) {
    error = PlannedFault(TCall::Open);
    if (error) return {};
    // The permissions matter only when the file is created, and the umask is taken off them.
    TFileHandle file = posix::Adopt(::open(path.c_str(), FlagsOf(how), how.Permissions));
    if (!file) {
        error = LastError();
        return file;
    }
    error.clear();
    // O_NONBLOCK keeps the open from waiting at a FIFO: for reading it succeeds at once, for
    // writing without a reader it fails with ENXIO, which OpenFileForWriting reports as not a
    // regular file.
    if (how.NoWait) {
        // Used as any other file from here on.
        const int flags = ::fcntl(Fd(file), F_GETFL);
        if (flags >= 0) ::fcntl(Fd(file), F_SETFL, flags & ~O_NONBLOCK);
    }
    return file;
}

// Unlike a duplicated descriptor, the reader has an offset and an access mode of its own, so
// reading does not move the position of file, and file may be open for writing only. The system
// checks read permission anew.
TFileHandle ReopenToRead(const TFileHandle& file, std::error_code& error) {
    error = PlannedFault(TCall::Open);
    if (error) return {};
    // The descriptor's name in /proc opens the file itself, whatever its
    // own name holds now.
    const std::string self = "/proc/self/fd/" + std::to_string(Fd(file));
    TFileHandle reader = posix::Adopt(::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    error = reader ? std::error_code() : LastError();
    return reader;
}

// Follows links, so a link that leads nowhere counts as missing.
TFileStatus StatusOf(const std::string& path, std::error_code& error) {
    struct stat st {};
    const int result = ::stat(path.c_str(), &st);
    return StatusOrMissing(result, st, error);
}

// Looks at the link itself, which ResolveFileLinks needs to see each hop.
TFileStatus LinkStatusOf(const std::string& path, std::error_code& error) {
    struct stat st {};
    const int result = ::lstat(path.c_str(), &st);
    return StatusOrMissing(result, st, error);
}

// Asks about the open file, so a name replaced since the open cannot change the answer.
TFileStatus StatusOf(const TFileHandle& file, std::error_code& error) {
    struct stat st {};
    error.clear();
    if (::fstat(Fd(file), &st) == 0) return posix::StatusFrom(st);
    error = LastError();
    return {};
}

// Success may bring fewer bytes than asked; for a size above 0, done of 0 means the end of the
// file.
std::error_code Read(const TFileHandle& file, void* data, std::size_t size, std::size_t& done) {
    done = 0;
    if (const auto fault = PlannedFault(TCall::Read)) return fault;
    for (;;) {
        const ssize_t n = ::read(Fd(file), data, size);
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return {};
        }
        if (errno != EINTR) return LastError();
    }
}

// Leaves the handle's own offset where it was.
std::error_code ReadAt(const TFileHandle& file, void* data, std::size_t size, std::uint64_t offset,
                       std::size_t& done) {
    done = 0;
    if (const auto fault = PlannedFault(TCall::Read)) return fault;
    for (;;) {
        const ssize_t n = ::pread(Fd(file), data, size, static_cast<off_t>(offset));
        if (n >= 0) {
            done = static_cast<std::size_t>(n);
            return {};
        }
        if (errno != EINTR) return LastError();
    }
}

std::error_code Seek(const TFileHandle& file, std::uint64_t offset) {
    if (::lseek(Fd(file), static_cast<off_t>(offset), SEEK_SET) >= 0) return {};
    return LastError();
}

// The system may take only part of the data: if 4 of 10 bytes are taken, the next round writes the
// other 6 from bytes + 4. After an error, the bytes already taken stay in the file.
std::error_code WriteAll(const TFileHandle& file, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // Asked in each round, so a fault can also strike after part of the data is written.
        if (const auto fault = PlannedFault(TCall::Write)) return fault;
        const ssize_t n = ::write(Fd(file), bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        // A file that takes no byte is full.
        if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

// The handle must not be open with Append: Linux then writes at the end whatever the offset.
std::error_code WriteAllAt(const TFileHandle& file, const void* data, std::size_t size,
                           std::uint64_t offset) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (const auto fault = PlannedFault(TCall::Write)) return fault;
        const ssize_t n =
            ::pwrite(Fd(file), bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LastError();
        if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

std::error_code Reserve(const TFileHandle& file, std::uint64_t size) {
    if (const auto fault = PlannedFault(TCall::Write)) return fault;
    // Returns its error instead of setting errno. A shorter file grows to size; a longer one is
    // not cut.
    const int error = ::posix_fallocate(Fd(file), 0, static_cast<off_t>(size));
    if (error == EINVAL) return std::make_error_code(std::errc::operation_not_supported);
    return error == 0 ? std::error_code() : std::error_code(error, std::generic_category());
}

// Makes a single attempt: the caller handles a short count or an interruption.
std::error_code WriteOnce(const TFileHandle& file, const void* data, std::size_t size,
                          std::size_t& done) {
    done = 0;
    if (const auto fault = PlannedFault(TCall::Write)) return fault;
    const ssize_t n = ::write(Fd(file), data, size);
    if (n < 0) return LastError();
    done = static_cast<std::size_t>(n);
    return {};
}

std::error_code Sync(const TFileHandle& file) {
    if (const auto fault = PlannedFault(TCall::Sync)) return fault;
    return ::fsync(Fd(file)) == 0 ? std::error_code() : LastError();
}

// Cuts the file or extends it with zeros; the handle's offset does not move.
std::error_code Truncate(const TFileHandle& file, std::uint64_t size) {
    if (const auto fault = PlannedFault(TCall::Truncate)) return fault;
    return ::ftruncate(Fd(file), static_cast<off_t>(size)) == 0 ? std::error_code() : LastError();
}

// The umask does not apply here, unlike the permissions given to Open.
std::error_code SetPermissions(const TFileHandle& file, std::uint32_t permissions) {
    return ::fchmod(Fd(file), static_cast<mode_t>(permissions)) == 0 ? std::error_code()
                                                                     : LastError();
}

// A change of owner can clear the set-id bits, so permissions that hold them must be set
// afterwards.
std::error_code SetOwner(const TFileHandle& file, const TFileStatus& like) {
    const auto owner = static_cast<uid_t>(like.OwnerId);
    const auto group = static_cast<gid_t>(like.GroupId);
    return ::fchown(Fd(file), owner, group) == 0 ? std::error_code() : LastError();
}

std::uint32_t NewFilePermissions() {
    // The mask can only be read by setting it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 this gives 0644.
    return 0666 & ~mask;
}

// The lock belongs to the open file, not the process, so two separate opens of one file exclude
// each other even within this program. Without waiting, a held lock gives EWOULDBLOCK.
std::error_code Lock(const TFileHandle& file, TLockWait wait) {
    if (const auto fault = PlannedFault(TCall::Lock)) return fault;
    const int how = wait == TLockWait::Yes ? LOCK_EX : LOCK_EX | LOCK_NB;
    return ::flock(Fd(file), how) == 0 ? std::error_code() : LastError();
}

std::error_code Unlock(const TFileHandle& file) {
    return ::flock(Fd(file), LOCK_UN) == 0 ? std::error_code() : LastError();
}

// Replaces an existing file in one step, so others see the old or the new one; across file systems
// it fails with EXDEV.
std::error_code Rename(const std::string& from, const std::string& to) {
    if (const auto fault = PlannedFault(TCall::Rename)) return fault;
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code MakeFolder(const std::string& path, std::uint32_t permissions) {
    if (const auto fault = PlannedFault(TCall::MakeFolder)) return fault;
    return ::mkdir(path.c_str(), static_cast<mode_t>(permissions)) == 0 ? std::error_code()
                                                                        : LastError();
}

std::error_code RemoveFolder(const std::string& path) {
    if (::rmdir(path.c_str()) == 0) return {};
    // Some systems say "exists" for a folder that is not empty.
    if (errno == EEXIST) return std::make_error_code(std::errc::directory_not_empty);
    return LastError();
}

std::error_code ListFolder(const std::string& folder, std::vector<std::string>& names,
                           bool followLink) {
    names.clear();
    const int fd =
        ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0) return LastError();
    // On success the stream owns the descriptor and closedir closes it; on failure it is still
    // ours to close.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        const std::error_code error = LastError();
        ::close(fd);
        return error;
    }
    // readdir returns null both at the end and on failure, and only errno tells which. It is
    // cleared before each call because the work between may set it.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
        errno = 0;
    }
    // Taken before closedir can change errno. Names read before a failure stay in the list.
    const std::error_code error = errno != 0 ? LastError() : std::error_code();
    ::closedir(dir);
    return error;
}

// The target is stored as given and need not exist; a relative one counts from the link's folder.
std::error_code MakeLink(const std::string& target, const std::string& link) {
    if (const auto fault = PlannedFault(TCall::MakeLink)) return fault;
    return ::symlink(target.c_str(), link.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code ReadLink(const std::string& link, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return LastError();
        // readlink cuts a long target without saying so, so a full buffer may be a cut one. A
        // target of 300 bytes fills the first 256, then fits in 512.
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            target = std::move(buffer);
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool May(const std::string& path, TMay what) {
    // The last case is for a folder: changing its entries takes both write and search permission.
    const int mode = what == TMay::Read ? R_OK : what == TMay::Write ? W_OK : W_OK | X_OK;
    // access judges by the real user, whereas StatusFrom compares owners with the effective one.
    return ::access(path.c_str(), mode) == 0;
}

bool May(const std::string& path, TMay what, std::error_code& why) {
    why.clear();
    if (May(path, what)) return true;
    why = LastError();
    return false;
}

} // namespace karbules::os
