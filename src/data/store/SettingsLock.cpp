#include "store/SettingsLock.h"

#include "os/Files.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/ProcessEnd.h"
#include "os/SafeFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace karbules {

namespace {

struct THeld {
    TFileHandle File;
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
    const fs::path path = os::PathOf(target);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code error;
    const auto canonical = fs::weakly_canonical(folder, error);
    return os::TextOf((error ? folder : canonical) / path.filename());
}

// No error when the lock is had.
std::error_code TryLock(const TFileHandle& file) {
    for (;;) {
        const std::error_code error = os::Lock(file, os::TLockWait::No);
        if (error != std::errc::interrupted) return error;
    }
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

// Never through a link, and without waiting on whatever stands there.
constexpr os::TOpen LockOpen{};

os::TOpen MadeLockOpen() {
    os::TOpen open;
    open.Create = os::TCreate::New;
    open.Permissions = 0600;
    return open;
}

// A lock file is made 0600: another user who could open it could hold it
// and make every write wait and fail. Root makes it for whoever owns the
// folder or, in a folder of root's, for the owner of the settings file, the
// one other user who may write there.
void SetOwner(const TFileHandle& file, const std::string& lockFile, const std::string& target) {
    if (!os::UserIsRoot()) return;
    // Run as root, a file of root's is the user's own: any other owner is
    // a user's.
    const auto usersOwn = [](const std::string& path, TFileStatus& status) {
        std::error_code error;
        status = os::StatusOf(path, error);
        return !error && status.Owner == TFileOwner::Another;
    };
    TFileStatus owner;
    if (!usersOwn(os::TextOf(os::PathOf(lockFile).parent_path()), owner) &&
        !usersOwn(target, owner))
        return;
    // Where the owner cannot be given away (a file system without owners),
    // every file already has the mount's owner, so the lock stays usable.
    (void)os::SetOwner(file, owner);
}

void CheckLockFile(const TFileHandle& file, const std::string& settingsFile,
                   const std::string& lockFile) {
    std::error_code error;
    const TFileStatus status = os::StatusOf(file, error);
    if (error) RaiseUnlockable(settingsFile, lockFile, error.message());
    if (!status.IsRegular()) RaiseUnlockable(settingsFile, lockFile, N_("is not a regular file"));
    // Another user's file could be held by them for as long as they like;
    // root's was made by a copy run as root, and nobody plants those.
    if (status.Owner == TFileOwner::Another && !os::UserIsRoot())
        RaiseUnlockable(settingsFile, lockFile, N_("belongs to another user"));
}

// The settings file itself, when its folder takes no lock file; none when
// it cannot be opened either, as then it cannot be written.
TFileHandle OpenSettingsFile(const std::string& target) {
    std::error_code error;
    TFileHandle file = os::Open(target, LockOpen, error);
    if (!file) {
        os::TOpen writeOnly = LockOpen;
        writeOnly.Access = os::TAccess::Write;
        file = os::Open(target, writeOnly, error);
    }
    if (!file) return {};
    const TFileStatus status = os::StatusOf(file, error);
    if (error || !status.IsRegular()) return {};
    return file;
}

struct TLockHandle {
    TFileHandle File;
    std::string Path; // what is locked
};

std::string LockFileBeside(const std::string& target) {
    const std::filesystem::path path = os::PathOf(target);
    return os::TextOf(path.parent_path() / os::PathOf("." + os::TextOf(path.filename()) + ".lock"));
}

TLockHandle OpenLock(const std::string& settingsFile, const std::string& target,
                     const std::string& lockFile) {
    std::error_code error;
    TFileHandle file = os::Open(lockFile, MadeLockOpen(), error);
    if (file)
        SetOwner(file, lockFile, target);
    else if (error == std::errc::file_exists)
        file = os::Open(lockFile, LockOpen, error);
    if (file) {
        CheckLockFile(file, settingsFile, lockFile);
        return {std::move(file), lockFile};
    }
    // No folder: nothing can be written there.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
        return {};
    if (error == std::errc::too_many_symbolic_link_levels)
        RaiseUnlockable(settingsFile, lockFile, N_("is a link, which is not followed"));
    std::error_code ignored;
    const bool exists = os::LinkStatusOf(lockFile, ignored).Exists();
    const bool denied =
        error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
    // Another user's lock file, 0600, beside a settings file we cannot
    // write either: there is nothing to lock for.
    if (exists && denied && !os::May(target, os::TMay::Write)) return {};
    if (!exists && (denied || error == std::errc::read_only_file_system)) {
        // Named before the handle moves: a nested lock finds it by this name.
        TFileHandle settings = OpenSettingsFile(target);
        if (!settings) return {};
        return {std::move(settings), target};
    }
    RaiseUnlockable(settingsFile, lockFile, error.message());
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
    if (!lock.File) return;
    const auto start = std::chrono::steady_clock::now();
    const bool failedBefore = FailedWaits().count(lock.Path) > 0;
    while (const std::error_code error = TryLock(lock.File)) {
        // Writing without the lock could undo another copy's write.
        if (error != std::errc::resource_unavailable_try_again)
            RaiseUnlockable(settingsFile, lock.Path, error.message());
        const auto now = std::chrono::steady_clock::now();
        // An end signal ends the wait too: nothing may keep the program then.
        if (now - start >= wait || LockWaitsMustEnd() || (failedBefore && ProcessEndRequested())) {
            FailedWaits().insert(lock.Path);
            RaiseBusy(settingsFile, now - start);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    FailedWaits().erase(lock.Path);
    held[lock.Path] = THeld{std::move(lock.File), 1};
    FLocked = lock.Path;
}

TSettingsLock::~TSettingsLock() {
    if (FLocked.empty()) return;
    std::lock_guard guard(HeldMutex());
    auto& held = HeldLocks();
    const auto it = held.find(FLocked);
    if (it == held.end() || --it->second.Count > 0) return;
    held.erase(it); // closing its handle lets go of the lock
}

namespace {

TFileStamp StampOfStatus(const TFileStatus& status, const std::error_code& error) {
    if (error) return {};
    const TFileIdentity& id = status.Identity;
    TFileStamp stamp;
    stamp.Device = id.Device;
    stamp.Inode = id.Inode;
    stamp.Size = id.Size;
    stamp.ModifiedSeconds = id.ModifiedSec;
    stamp.ModifiedNanoseconds = id.ModifiedNsec;
    stamp.ChangedSeconds = id.ChangedSec;
    stamp.ChangedNanoseconds = id.ChangedNsec;
    stamp.Exists = true;
    return stamp;
}

} // namespace

TFileStamp StampOf(const std::string& path) {
    std::error_code error;
    const TFileStatus status = os::StatusOf(path, error);
    return StampOfStatus(status, error);
}

TFileStamp StampOfOpenFile(const TFileHandle& file) {
    std::error_code error;
    const TFileStatus status = os::StatusOf(file, error);
    return StampOfStatus(status, error);
}

} // namespace karbules
