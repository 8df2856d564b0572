#pragma once

#include "os/SafeFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace karbules {

// Whether a commit also waits for the folder's entry to reach the disk. Only
// a file whose loss in a crash costs little (the walk moved on by one
// karbule) goes without.
enum class TFolderSync { Yes, No };

// Writes a file so that it is either wholly old or wholly new, whatever
// happens: the new content goes to a file without a name in the same folder
// (see os/Durable.h) that gets one and replaces the target only once all of it is
// on the disk. A crash, a kill or a full disk leaves the old file whole and
// nothing beside it. Where nameless files are not supported, a named
// temporary file is used, and such files left by a killed write are removed
// at a later write in that folder. Without Commit nothing is left behind and
// the target is untouched.
//
// The user's own links are followed, a link planted by another user in a
// shared folder is refused, and a file of another user is refused rather
// than replaced by one they could no longer read (root keeps the owner,
// except in a folder others may write to, where it is refused as well: see
// OpenFileForWriting for the one rule every writer follows).
// A writable file in a folder that cannot be written is written in place,
// but only after the room for the new content is reserved; if a write still
// fails, the old content is put back.
class TAtomicFileWriter {
public:
    // failureText is the start of every error message, such as
    // "Unable to write to"; the target's path follows it.
    TAtomicFileWriter(std::string path, std::string failureText);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit(TFolderSync folderSync = TFolderSync::Yes);

    // Commits several files as one batch: all are written out and synced
    // first, then renamed, then each folder is synced once; many small files
    // then cost about one wait for the disk instead of one each.
    static void CommitAll(const std::vector<TAtomicFileWriter*>& writers);

    // Asks the commit to look at the file once it is in place (two more
    // calls of the system, so only for a writer that keeps a record of
    // what it wrote); Committed() gives it.
    void NoteCommitted() { FNoteCommitted = true; }
    // The file written, as it stands in place after a commit: what a record
    // of its content must name. Missing when not asked for, or when another
    // file took its place before it could be looked at.
    const TFileStatus& Committed() const { return FCommitted; }

    // The name pattern of our named temporary files, for tests: a dot, the
    // target's name, ".karbules-", the writer's process id, "-", 6 characters.
    static bool IsTemporaryName(const std::string& fileName);

private:
    [[noreturn]] void Fail(const std::error_code& error);
    [[noreturn]] void Fail(const std::string& reason);
    void FlushBuffer();
    // No error when FFd is open.
    std::error_code OpenTemporary(std::uint32_t permissions);
    void WriteOut(std::string_view bytes);
    void StartWriteback();
    void Publish();
    void OpenInPlace();
    void CommitInPlace();
    void GiveName();
    void NoteInPlace(const TFileStatus& held);

    std::string FPath;   // as given, for messages
    std::string FTarget; // the file written, links followed
    std::string FFolder;
    std::string FFailureText;
    std::string FTempPath; // set once the new content has a name
    std::string FBuffer;
    TFileHandle FFd;
    TFileStatus FCommitted;
    bool FNoteCommitted = false;
    bool FNameless = false;
    bool FInPlace = false;
    bool FExists = false;
};

// While one lives, each folder's stale temporary files are looked for at the
// first write there only: a command that writes many files into one folder
// (add of a folder) lists it once, not once a file. Killed writes of other
// processes meanwhile are left to a later command.
class TSweepOncePerFolder {
public:
    TSweepOncePerFolder();
    ~TSweepOncePerFolder();
    TSweepOncePerFolder(const TSweepOncePerFolder&) = delete;
    TSweepOncePerFolder& operator=(const TSweepOncePerFolder&) = delete;
};

// The whole file at once, through TAtomicFileWriter.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::string& failureText, TFolderSync folderSync = TFolderSync::Yes);

} // namespace karbules
