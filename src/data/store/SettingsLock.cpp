#include "store/SettingsLock.h"

#include "os/ProcessEnd.h"
#include "os/SafeFile.h"
#include "os/posix/Native.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace karbules {

namespace {

struct THeld {
    int Fd = -1;
    int Count = 0;
};

std::mutex& HeldMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, THeld>& HeldLocks() {
    static std::map<std::string, THeld> held;
    return held;
}

// The locks whose last wait ran out: once the program is to end, they are
// tried once more, not waited for again.
std::set<std::string>& FailedWaits() {
    static std::set<std::string> failed;
    return failed;
}

// The file the writes really reach, so that two paths to one settings file
// (a link, "..") share one lock.
std::string SettingsTarget(const std::string& settingsFile) {
    namespace fs = std::filesystem;
    std::string target = settingsFile;
    try {
        target = ResolveFileLinks(settingsFile, N_("Unable to write to"));
    } catch (const EKarbuleError&) {
        // The write itself reports the planted link.
    }
    fs::path path(target);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    const auto canonical = fs::weakly_canonical(folder, error);
    return ((error ? folder : canonical) / path.filename()).string();
}

bool TryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

[[noreturn]] void RaiseBusy(const std::string& settingsFile,
                            std::chrono::steady_clock::duration waited) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(waited);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(ms.count()) / 1000.0);
    throw EKarbuleError(FormatText(TranslateCore("The settings file %s is in use by another "
                                                 "program: it stayed locked for %s seconds; try "
                                                 "again"),
                                   {settingsFile, seconds}));
}

[[noreturn]] void RaiseUnlockable(const std::string& settingsFile, const std::string& lockFile,
                                  const std::string& why) {
    // Translators: the last %s says what is wrong with the lock file ("is not a
    // regular file") or is the system's reason.
    throw EKarbuleError(FormatText(TranslateCore("The settings file %s cannot be locked: its lock "
                                                 "file %s %s; nothing was written"),
                                   {settingsFile, lockFile, TranslateCore(why.c_str())}));
}

constexpr int OpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// A lock file is made 0600: another user who could open it could hold it
// and make every write wait and fail. Root makes it for whoever owns the
// folder or, in a folder of root's, for the owner of the settings file, the
// one other user who may write there.
void SetOwner(int fd, const std::string& lockFile, const std::string& target) {
    if (::geteuid() != 0) return;
    struct stat owner {};
    const auto parent = std::filesystem::path(lockFile).parent_path();
    uid_t uid = 0;
    gid_t gid = 0;
    if (::stat(parent.c_str(), &owner) == 0 && owner.st_uid != 0)
        uid = owner.st_uid, gid = owner.st_gid;
    else if (::stat(target.c_str(), &owner) == 0 && owner.st_uid != 0)
        uid = owner.st_uid, gid = owner.st_gid;
    // Where the owner cannot be given away (a file system without owners),
    // every file already has the mount's owner, so the lock stays usable.
    if (uid != 0 && ::fchown(fd, uid, gid) != 0) return;
}

void CheckLockFile(int fd, const std::string& settingsFile, const std::string& lockFile) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) RaiseUnlockable(settingsFile, lockFile, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) RaiseUnlockable(settingsFile, lockFile, N_("is not a regular file"));
    // Another user's file could be held by them for as long as they like;
    // root's was made by a copy run as root, and nobody plants those.
    if (st.st_uid != ::geteuid() && st.st_uid != 0 && ::geteuid() != 0)
        RaiseUnlockable(settingsFile, lockFile, N_("belongs to another user"));
}

// The settings file itself, when its folder takes no lock file; none when
// it cannot be opened either, as then it cannot be written.
TFileHandle OpenSettingsFile(const std::string& target) {
    TFileHandle fd = os::posix::Adopt(::open(target.c_str(), OpenFlags));
    if (!fd) fd = os::posix::Adopt(::open(target.c_str(), (OpenFlags & ~O_RDONLY) | O_WRONLY));
    struct stat st {};
    if (!fd || ::fstat(os::posix::Descriptor(fd), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return fd;
}

struct TLockHandle {
    TFileHandle Fd;
    std::string Path; // what is locked
};

std::string LockFileBeside(const std::string& target) {
    const std::filesystem::path path(target);
    return (path.parent_path() / ("." + path.filename().string() + ".lock")).string();
}

TLockHandle OpenLock(const std::string& settingsFile, const std::string& target,
                     const std::string& lockFile) {
    TFileHandle fd = os::posix::Adopt(::open(lockFile.c_str(), OpenFlags | O_CREAT | O_EXCL, 0600));
    if (fd)
        SetOwner(os::posix::Descriptor(fd), lockFile, target);
    else if (errno == EEXIST)
        fd = os::posix::Adopt(::open(lockFile.c_str(), OpenFlags));
    if (fd) {
        CheckLockFile(os::posix::Descriptor(fd), settingsFile, lockFile);
        return {std::move(fd), lockFile};
    }
    const int error = errno;
    // No folder: nothing can be written there.
    if (error == ENOENT || error == ENOTDIR) return {};
    if (error == ELOOP)
        RaiseUnlockable(settingsFile, lockFile, N_("is a link, which is not followed"));
    struct stat st {};
    const bool exists = ::lstat(lockFile.c_str(), &st) == 0;
    const bool denied = error == EACCES || error == EPERM;
    // Another user's lock file, 0600, beside a settings file we cannot
    // write either: there is nothing to lock for.
    if (exists && denied && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return {};
    if (!exists && (denied || error == EROFS)) {
        // Named before the handle moves: a nested lock finds it by this name.
        TFileHandle settings = OpenSettingsFile(target);
        if (!settings) return {};
        return {std::move(settings), target};
    }
    RaiseUnlockable(settingsFile, lockFile, std::strerror(error));
}

} // namespace

std::string TSettingsLock::LockFileOf(const std::string& settingsFile) {
    return LockFileBeside(SettingsTarget(settingsFile));
}

TSettingsLock::TSettingsLock(const std::string& settingsFile, std::chrono::milliseconds wait) {
    const std::string target = SettingsTarget(settingsFile);
    const std::string lockFile = LockFileBeside(target);
    std::lock_guard guard(HeldMutex());
    auto& held = HeldLocks();
    for (const auto& path : {lockFile, target}) {
        if (const auto it = held.find(path); it != held.end()) {
            ++it->second.Count;
            FLocked = path;
            return;
        }
    }
    TLockHandle lock = OpenLock(settingsFile, target, lockFile);
    if (!lock.Fd) return;
    const auto start = std::chrono::steady_clock::now();
    const bool failedBefore = FailedWaits().count(lock.Path) > 0;
    while (!TryLock(os::posix::Descriptor(lock.Fd))) {
        // Writing without the lock could undo another copy's write.
        if (errno != EWOULDBLOCK && errno != EAGAIN)
            RaiseUnlockable(settingsFile, lock.Path, std::strerror(errno));
        const auto now = std::chrono::steady_clock::now();
        // An end signal ends the wait too: nothing may keep the program then.
        if (now - start >= wait || LockWaitsMustEnd() || (failedBefore && ProcessEndRequested())) {
            FailedWaits().insert(lock.Path);
            RaiseBusy(settingsFile, now - start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    FailedWaits().erase(lock.Path);
    held[lock.Path] = THeld{os::posix::Release(lock.Fd), 1};
    FLocked = lock.Path;
}

TSettingsLock::~TSettingsLock() {
    if (FLocked.empty()) return;
    std::lock_guard guard(HeldMutex());
    auto& held = HeldLocks();
    const auto it = held.find(FLocked);
    if (it == held.end() || --it->second.Count > 0) return;
    ::close(it->second.Fd); // closing lets go of the lock
    held.erase(it);
}

namespace {

TFileStamp StampOfStat(const struct stat& st) {
    TFileStamp stamp;
    stamp.Device = static_cast<unsigned long long>(st.st_dev);
    stamp.Inode = static_cast<unsigned long long>(st.st_ino);
    stamp.Size = static_cast<unsigned long long>(st.st_size);
    stamp.ModifiedSeconds = static_cast<long long>(st.st_mtim.tv_sec);
    stamp.ModifiedNanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
    stamp.ChangedSeconds = static_cast<long long>(st.st_ctim.tv_sec);
    stamp.ChangedNanoseconds = static_cast<long long>(st.st_ctim.tv_nsec);
    stamp.Exists = true;
    return stamp;
}

} // namespace

TFileStamp StampOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? StampOfStat(st) : TFileStamp{};
}

TFileStamp StampOfOpenFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? StampOfStat(st) : TFileStamp{};
}

} // namespace karbules
