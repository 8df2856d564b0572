#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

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
    // Takes the file's append lock (flock on fd), waiting at most a few
    // seconds for another writer (less once the program is to end, see
    // ProcessEnd.h); throws "Cannot write file <path>: it is in use by
    // another program" after that. The lock lasts as long as fd.
    static void Lock(int fd, const std::string& path);

    // With the lock held: undoes the torn append a note tells of, if any,
    // and drops the note. file is fd's status, and is updated.
    static void RollBack(int fd, struct stat& file);

    // Whether a note for the file exists, so that a reader knows whether
    // taking the lock to roll back is worth it.
    static bool Pending(const struct stat& file);

    // With the lock held: notes the append of `entry` to fd, a file of the
    // given status; the destructor drops the note.
    TAppendRecord(int fd, const struct stat& file, std::string_view entry);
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
