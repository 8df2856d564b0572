#pragma once

#include "os/FileHandle.h"
#include "os/FileStatus.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace karbules {

// Makes an append to a text file all or nothing when the process is killed
// or the machine stops: before the first byte, the file's length, the
// length it will have, its last bytes and the first bytes of the append are
// noted in the program's own folder (UserDataFolder), one note per file (by
// device and inode), and the note goes once the append is on the disk. A
// note found by the next writer of that file, once it holds the file's lock,
// belongs to an append that died: a length between the two is cut back to
// the first, but only while the bytes around that point are still the ones
// noted. A file changed since (rewritten in place, say) is left as it is.
// Without a folder to note in (a home that cannot be written), appends go
// on unguarded.
class TAppendRecord {
public:
    // Takes the file's append lock (os::Lock on its handle), waiting at most
    // a few seconds for another writer (less once the program is to end, see
    // ProcessEnd.h); throws "Cannot write file <path>: it is in use by
    // another program" after that. The lock lasts as long as the handle.
    static void Lock(const TFileHandle& file, const std::string& path);

    // With the lock held: undoes the torn append a note tells of, if any,
    // and drops the note. status is the file's, and is updated.
    static void RollBack(const TFileHandle& file, TFileStatus& status);

    // Whether a note for the file exists, so that a reader knows whether
    // taking the lock to roll back is worth it.
    static bool Pending(const TFileStatus& file);

    // With the lock held: notes the append of `entry` to file, of the given
    // status; the destructor drops the note.
    TAppendRecord(const TFileHandle& file, const TFileStatus& status, std::string_view entry);
    ~TAppendRecord();
    // The append failed and could not be cut back: the note stays, so that
    // the next writer or reader of the file undoes the torn entry.
    void Keep() { FPath.clear(); }
    TAppendRecord(const TAppendRecord&) = delete;
    TAppendRecord& operator=(const TAppendRecord&) = delete;

private:
    std::string FPath; // empty when nothing could be noted
};

} // namespace karbules
