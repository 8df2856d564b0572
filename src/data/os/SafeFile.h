#pragma once

#include "os/FileHandle.h"
#include "os/FileStatus.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace karbules {

// The longest line a karbule file or the settings file may hold; a longer
// one is a damaged or wrong file, not text to keep in memory.
inline constexpr std::size_t MaxLineBytes = std::size_t(1) << 20;
// An index line holds one line number.
inline constexpr std::size_t MaxIndexLineBytes = 64;
// How much of a bad line an error message quotes.
inline constexpr std::size_t MaxQuotedBytes = 80;

// Opens a file for reading without ever waiting on it: a FIFO, a device or a
// folder is refused with "Cannot open file <path>: not a regular file", and
// so is a link planted by another user (see ResolveFileLinks). Every refusal
// is an ECannotOpen.
TFileHandle OpenRegularFile(const std::string& path);

// Follows the links that end path, one by one, and gives the path they lead
// to (path itself when it is no link). In a folder that someone besides the
// user and root may write to (see OthersMayWriteIn, or a folder another user
// owns), such as /tmp, only the user's own link is followed, or in a sticky
// folder of root's a link of root's: any other may have been planted there,
// by the folder's owner too, to make us read or replace some other file.
// Every reader and writer comes through here. Throws "<what> <path>:
// <reason>".
std::string ResolveFileLinks(const std::string& path, const std::string& what);

// True when users other than the folder's owner may create, rename or
// delete entries in it: it is writable by its group or by everyone, sticky
// or not. Anything there may have been placed by someone else.
bool OthersMayWriteIn(const TFileStatus& folder);

// Throws "<what> <path>: the file belongs to another user ..." when the file
// (as its handle or its name gave it) is not the user's own and lies in a folder
// others may write to: whatever we put into it would be theirs to read.
// target is the file path names with links followed.
void CheckOwnFileInOpenFolder(const std::string& path, const std::string& target,
                              const TFileStatus& file, const std::string& what);

enum class TWriteOpen {
    Append,         // an existing file, each write at its end
    AppendOrCreate, // the same, made (empty) when missing
    InPlace,        // an existing file, read and written where we choose
};

struct TWritableFile {
    TFileHandle File;
    std::string Target; // path with the user's own links followed
    TFileStatus Status;
    bool Created = false;
};

// Opens a file for writing under one rule for every writer: the user's own
// links are followed, a link planted by another user is not (as in
// ResolveFileLinks), the last part is opened without following a link, a
// new file is made only where nothing stands (so a link slipped in meanwhile
// is never followed), a FIFO, device or folder is refused without waiting on
// it, and a file of another user in a folder others may write to is
// refused (CheckOwnFileInOpenFolder). Throws "<what> <path>: <reason>".
TWritableFile OpenFileForWriting(const std::string& path, TWriteOpen how, const std::string& what);

// Throws "<what> <path>: <reason>" when path holds a byte 0x00, which the
// system would take for its end and so name another file.
void CheckPathText(const std::string& path, const std::string& what);

// At most the first MaxQuotedBytes of text, with "..." when cut.
std::string QuoteStart(std::string_view text);

// "<path>: line <n> is longer than <limit> bytes (starts '<first bytes>')".
[[noreturn]] void RaiseLineTooLong(const std::string& path, unsigned long long lineNumber,
                                   std::size_t limit, std::string_view start);

} // namespace karbules
