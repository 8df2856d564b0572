#pragma once

#include <chrono>
#include <string>

namespace karbules {

// Holds the advisory lock that every read-modify-write of a settings file
// takes, so that two copies of the program (two windows, a window and a
// terminal) never undo each other's changes or show the same karbule twice.
// The lock is an flock on the settings file's folder: it needs no file of
// its own and holds for the file across its atomic replacement. Within one
// process the lock nests: an inner lock on the same folder costs nothing.
class TSettingsLock {
public:
    static constexpr std::chrono::milliseconds DefaultWait{10000};

    // Waits at most `wait` for another process to let go, then throws
    // "The settings file <path> is in use by another program ...".
    explicit TSettingsLock(const std::string& settingsFile,
                           std::chrono::milliseconds wait = DefaultWait);
    ~TSettingsLock();
    TSettingsLock(const TSettingsLock&) = delete;
    TSettingsLock& operator=(const TSettingsLock&) = delete;

private:
    std::string FFolder; // empty when no lock could be taken
};

// What identifies one state of a file on disk: a write by anyone changes it.
struct TFileStamp {
    unsigned long long Device = 0, Inode = 0, Size = 0;
    long long ModifiedSeconds = 0, ModifiedNanoseconds = 0;
    bool Exists = false;
    bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const std::string& path);
// The same for a file already open: exactly the file that is being read.
TFileStamp StampOfOpenFile(int fd);

} // namespace karbules
