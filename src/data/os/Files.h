#pragma once

#include "os/FileHandle.h"
#include "os/FileStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

// The calls of the system on files, folders and links that the core makes,
// in plain types. Every call reports the system's error as a std::error_code
// (compare it with std::errc) and never throws; the rules built on them (the
// link rule, safe opening) live in os/SafeFile.h.
namespace karbules::os {

enum class TAccess { Read, Write, ReadWrite };

enum class TCreate {
    No,      // only a file that is there
    New,     // made, and only where nothing stands (not even a link)
    OrEmpty, // made where missing, emptied where there
};

struct TOpen {
    TAccess Access = TAccess::Read;
    bool Append = false; // every write at the end
    TCreate Create = TCreate::No;
    bool FollowLink = false; // a link as the last part is refused unless true
    // Opened without waiting for another party (a FIFO's writer, a device),
    // so that whatever stands there can be looked at before it is used.
    bool NoWait = true;
    std::uint32_t Permissions = 0600; // of a made file, before the umask
};

TFileHandle Open(const std::string& path, const TOpen& how, std::error_code& error);
// Another handle on the file that file holds, to read it: a file opened
// only to write or append is read so without its name, which may name
// another file by then.
TFileHandle ReopenToRead(const TFileHandle& file, std::error_code& error);

// The status of the file path names, links followed. Every failure sets
// error; Kind is Missing, with the error saying why, when nothing is there
// or a part of path is no folder, and Other when the system cannot look.
TFileStatus StatusOf(const std::string& path, std::error_code& error);
// The same without following a link as the last part.
TFileStatus LinkStatusOf(const std::string& path, std::error_code& error);
TFileStatus StatusOf(const TFileHandle& file, std::error_code& error);

// Reads up to size bytes at the file's position (or at offset), done the
// bytes read, 0 at the end; an interrupted call is tried again.
std::error_code Read(const TFileHandle& file, void* data, std::size_t size, std::size_t& done);
std::error_code ReadAt(const TFileHandle& file, void* data, std::size_t size, std::uint64_t offset,
                       std::size_t& done);
// Moves the file's position, where the next Read starts.
std::error_code Seek(const TFileHandle& file, std::uint64_t offset);
// Writes all bytes (at the file's position, or its end when opened to
// append), in as few calls as the system allows.
std::error_code WriteAll(const TFileHandle& file, const void* data, std::size_t size);
// Writes all bytes at offset, the file's position left as it was.
std::error_code WriteAllAt(const TFileHandle& file, const void* data, std::size_t size,
                           std::uint64_t offset);
// Room for size bytes on the disk, so that a full disk fails before a byte
// changed; std::errc::operation_not_supported where the file system cannot.
std::error_code Reserve(const TFileHandle& file, std::uint64_t size);
// One call of the system, for records that must be whole or cut, never
// interleaved: done the bytes it took.
std::error_code WriteOnce(const TFileHandle& file, const void* data, std::size_t size,
                          std::size_t& done);
std::error_code Sync(const TFileHandle& file);
std::error_code Truncate(const TFileHandle& file, std::uint64_t size);
// The permissions (a mode's 07777 bits; where the system has none, only
// whether the owner may write counts).
std::error_code SetPermissions(const TFileHandle& file, std::uint32_t permissions);
// Gives the file to the owner and group of another file's status (as
// TFileStatus::OwnerId and GroupId); only root may.
std::error_code SetOwner(const TFileHandle& file, const TFileStatus& like);
// The permissions a new file gets here: 0666 less the process's mask.
std::uint32_t NewFilePermissions();

enum class TLockWait { No, Yes };
// An exclusive advisory lock between processes on the whole file, freed
// when its handle closes or its process dies. Without waiting, a lock held
// by another gives std::errc::resource_unavailable_try_again.
std::error_code Lock(const TFileHandle& file, TLockWait wait);
std::error_code Unlock(const TFileHandle& file);

// Gives from the name to, replacing a file there in one step. On Windows a
// file another program holds without sharing (a virus scanner, an indexer)
// is waited for up to a second, then reported as
// std::errc::device_or_resource_busy.
std::error_code Rename(const std::string& from, const std::string& to);
// The name goes at once, even while the file is open (which still reads it),
// so its folder can be removed next.
std::error_code RemoveFile(const std::string& path);
std::error_code MakeFolder(const std::string& path, std::uint32_t permissions = 0777);
// Only an empty folder; std::errc::directory_not_empty otherwise.
std::error_code RemoveFolder(const std::string& path);
// The names in folder, "." and ".." left out, in the system's order; a
// link as folder is refused unless followLink.
std::error_code ListFolder(const std::string& folder, std::vector<std::string>& names,
                           bool followLink = true);
std::error_code MakeLink(const std::string& target, const std::string& link);
std::error_code ReadLink(const std::string& link, std::string& target);

// Whether this user may read, or write, what path names (a folder: add to
// it), asked of the system rather than worked out from the status.
enum class TMay { Read, Write, WriteInFolder };
bool May(const std::string& path, TMay what);
// The same, with the system's reason when not.
bool May(const std::string& path, TMay what, std::error_code& why);

} // namespace karbules::os
