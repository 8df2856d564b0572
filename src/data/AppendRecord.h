#pragma once

#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace karbules {

// Makes an append to a text file all or nothing when the process is killed
// or the machine stops: before the first byte, the file's length and the
// length it will have are noted in the program's own folder
// (UserDataFolder), one note per file (by device and inode), and the note
// goes once the append is on the disk. A note found by the next writer of
// that file, once it holds the file's lock, belongs to an append that died:
// a length between the two is cut back to the first. Without a folder to
// note in (a home that cannot be written), appends go on unguarded.
class TAppendRecord {
public:
    // Takes the file's append lock (flock on fd), waiting at most a few
    // seconds for another writer; throws "Cannot write file <path>: it is
    // in use by another program" after that. The lock lasts as long as fd.
    static void Lock(int fd, const std::string& path);

    // With the lock held: undoes the torn append a note tells of, if any,
    // and drops the note. file is fd's status, and is updated.
    static void RollBack(int fd, struct stat& file);

    // Whether a note for the file exists, so that a reader knows whether
    // taking the lock to roll back is worth it.
    static bool Pending(const struct stat& file);

    // With the lock held: notes an append of `bytes` to a file of the given
    // status; the destructor drops the note.
    TAppendRecord(const struct stat& file, std::uint64_t bytes);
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
