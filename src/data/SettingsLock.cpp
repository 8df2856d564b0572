/*
 * Guards a settings file across processes with an flock on its folder, and stamps files so that a
 * change on disk can be noticed. The constructor turns the path into a folder name, which is the
 * key of a per-process map of open descriptors and counts. The first lock on a folder opens and
 * locks it, later ones add to the count, and the destructor that brings the count to zero closes
 * the descriptor. The map is touched only with its mutex held.
 */
#include "SettingsLock.h"

#include "KarbuleError.h"
#include "SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace karbules {

namespace {

// One locked folder: the descriptor that carries the flock and the number of TSettingsLock objects
// relying on it.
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

// The folder of the file the writes really reach, so that two paths to one
// settings file (a link, "..") share one lock.
std::string LockFolder(const std::string& settingsFile) {
    namespace fs = std::filesystem;
    std::string target = settingsFile;
    try {
        target = ResolveFileLinks(settingsFile, "Unable to write to");
    } catch (const EKarbuleError&) {
        // The write itself reports the planted link.
    }
    fs::path folder = fs::path(target).parent_path();
    // A bare file name has no parent path, and an empty path could not be opened as a folder.
    if (folder.empty()) folder = ".";
    std::error_code error;
    // Unlike canonical, this also accepts a path whose last parts do not exist yet.
    const auto canonical = fs::weakly_canonical(folder, error);
    return error ? folder.string() : canonical.string();
}

// False leaves errno as flock set it, and the constructor reads it to tell a busy lock from an
// unsupported one.
bool TryLock(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

[[noreturn]] void RaiseBusy(const std::string& settingsFile, std::chrono::milliseconds wait) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", static_cast<double>(wait.count()) / 1000.0);
    throw EKarbuleError("The settings file " + settingsFile +
                        " is in use by another program: it stayed locked for " + seconds +
                        " seconds; try again");
}

} // namespace

TSettingsLock::TSettingsLock(const std::string& settingsFile, std::chrono::milliseconds wait) {
    const std::string folder = LockFolder(settingsFile);
    std::lock_guard guard(HeldMutex());
    auto& held = HeldLocks();
    // A second flock through a new descriptor would conflict with our own first one, so a folder
    // already held is only counted.
    if (auto it = held.find(folder); it != held.end()) {
        ++it->second.Count;
        FFolder = folder;
        return;
    }
    // A folder we cannot open is one we cannot write to either: the write
    // then reports its own error, and reading needs no lock.
    TFileHandle fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd) return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (!TryLock(fd.Get())) {
        if (errno != EWOULDBLOCK && errno != EAGAIN) return; // locks unsupported here
        // The deadline is checked after a failed try, so a wait of zero still tries once.
        if (std::chrono::steady_clock::now() >= deadline) RaiseBusy(settingsFile, wait);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Take hands the descriptor to the map, which keeps it open until the last lock on this folder
    // goes.
    held[folder] = THeld{fd.Take(), 1};
    FFolder = folder;
}

TSettingsLock::~TSettingsLock() {
    if (FFolder.empty()) return;
    std::lock_guard guard(HeldMutex());
    auto& held = HeldLocks();
    const auto it = held.find(FFolder);
    // With two nested locks the inner destructor brings the count from 2 to 1 and stops here; the
    // outer one reaches 0 and closes.
    if (it == held.end() || --it->second.Count > 0) return;
    ::close(it->second.Fd); // closing lets go of the lock
    held.erase(it);
}

namespace {

TFileStamp StampOfStat(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev),  static_cast<unsigned long long>(st.st_ino),
            static_cast<unsigned long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
            static_cast<long long>(st.st_mtim.tv_nsec),  true};
}

} // namespace

// A file that cannot be looked at gives the default stamp, so two such results compare equal.
TFileStamp StampOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? StampOfStat(st) : TFileStamp{};
}

TFileStamp StampOfOpenFile(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? StampOfStat(st) : TFileStamp{};
}

} // namespace karbules
