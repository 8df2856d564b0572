#pragma once

#include "os/FileHandle.h"

#include <chrono>
#include <string>

namespace karbules {

// Holds the advisory lock that every read-modify-write of a settings file
// takes, so that two copies of the program (two windows, a window and a
// terminal) never undo each other's changes or show the same karbule twice.
// The lock is an flock on ".<name>.lock" beside the settings file (after its
// links): a file of its own, because the atomic writer replaces the settings
// file, and a lock on a replaced file excludes nobody. It is made when
// missing, mode 0600, never through a link, and must be a regular file of
// the user's own (or root's); otherwise the lock is refused with an error
// naming it. In a folder the user may not add to, the settings file itself
// is locked: it is then written in place, so the lock holds across the
// write. Where neither can be opened, nothing can be written, and no lock is
// needed. Within one process the lock nests, whichever file it is on: an
// inner lock on the same file costs nothing.
class TSettingsLock {
public:
    static constexpr std::chrono::milliseconds DefaultWait{10000};

    // Waits at most `wait` for another process to let go, then throws
    // "The settings file <path> is in use by another program ...". Once the
    // program is to end (ProcessEnd.h), it waits at most until EndingGrace
    // after that, and not at all for a lock whose last wait ran out.
    explicit TSettingsLock(const std::string& settingsFile,
                           std::chrono::milliseconds wait = DefaultWait);
    // The lock file of a settings file, links followed.
    static std::string LockFileOf(const std::string& settingsFile);
    ~TSettingsLock();
    TSettingsLock(const TSettingsLock&) = delete;
    TSettingsLock& operator=(const TSettingsLock&) = delete;

private:
    std::string FLocked; // the file locked; empty when no lock is needed
};

// What identifies one state of a file on disk: a write by anyone changes it.
// The change time is in it because a writer may put the modification time
// back, and nobody can set the change time.
struct TFileStamp {
    unsigned long long Device = 0, Inode = 0, Size = 0;
    long long ModifiedSeconds = 0, ModifiedNanoseconds = 0;
    long long ChangedSeconds = 0, ChangedNanoseconds = 0;
    bool Exists = false;
    bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const std::string& path);
// The same for a file already open: exactly the file that is being read.
TFileStamp StampOfOpenFile(const TFileHandle& file);

} // namespace karbules
