#include "os/Files.h"

#include "os/FaultInjection.h"
#include "os/windows/Native.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>
#include <winioctl.h>

namespace karbules::os {

using windows::ErrorOf;
using windows::LastError;
using windows::Wide;

namespace {

HANDLE H(const TFileHandle& file) {
    return windows::Handle(file);
}

std::error_code Condition(std::errc condition) {
    // Through ErrorOf's category, so the text is the one the POSIX build gives.
    switch (condition) {
    case std::errc::too_many_symbolic_link_levels:
        return ErrorOf(ERROR_STOPPED_ON_SYMLINK);
    case std::errc::no_space_on_device:
        return ErrorOf(ERROR_DISK_FULL);
    case std::errc::operation_not_supported:
        return ErrorOf(ERROR_NOT_SUPPORTED);
    case std::errc::not_a_directory:
        return ErrorOf(ERROR_DIRECTORY);
    case std::errc::invalid_argument:
        return ErrorOf(ERROR_INVALID_PARAMETER);
    case std::errc::is_a_directory:
        return ErrorOf(ERROR_DIRECTORY_NOT_SUPPORTED);
    default:
        return std::make_error_code(condition);
    }
}

// Others may read, write, rename and delete a file we hold open, as on
// POSIX: a reader never stops the settings from being replaced.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

DWORD AccessOf(const TOpen& how) {
    const bool reads = how.Access != TAccess::Write;
    const bool writes = how.Access != TAccess::Read;
    if (how.Append && writes)
        // Without FILE_WRITE_DATA the system puts every write at the end.
        return (reads ? GENERIC_READ : 0) | FILE_APPEND_DATA | FILE_WRITE_ATTRIBUTES |
               FILE_WRITE_EA | READ_CONTROL | SYNCHRONIZE;
    return (reads ? GENERIC_READ : 0) | (writes ? GENERIC_WRITE : 0);
}

DWORD DispositionOf(TCreate create) {
    switch (create) {
    case TCreate::New:
        return CREATE_NEW;
    case TCreate::OrEmpty:
        return CREATE_ALWAYS;
    case TCreate::No:
        break;
    }
    return OPEN_EXISTING;
}

// Folders open too (for their status), as they do on POSIX.
HANDLE OpenForStatus(const std::string& path, bool followLink) {
    return ::CreateFileW(
        Wide(path).c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, ShareAll, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY || error == ERROR_BAD_NETPATH ||
           error == ERROR_INVALID_DRIVE;
}

std::int64_t TicksOf(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

// What the name's entry tells when the file cannot be opened even for its
// attributes (a system file held without sharing): kind, size and times, no
// identity, nobody's.
TFileStatus StatusFromEntry(const std::string& path, bool followLink, std::error_code& error) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    TFileStatus status;
    if (!::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) {
        status.Kind = TFileKind::Other;
        return status;
    }
    error.clear();
    const bool link = !followLink && (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    status.Kind = link                                                 ? TFileKind::Link
                  : (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? TFileKind::Folder
                                                                       : TFileKind::Regular;
    status.Identity.Size = (std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const std::int64_t since1970 = TicksOf(data.ftLastWriteTime) - 116444736000000000;
    status.Identity.ModifiedSec = status.Identity.ChangedSec = since1970 / 10000000;
    status.Identity.ModifiedNsec = status.Identity.ChangedNsec = since1970 % 10000000 * 100;
    status.Permissions = status.IsFolder() ? 0777 : 0444;
    return status;
}

TFileStatus StatusOfPath(const std::string& path, bool followLink, std::error_code& error) {
    const TFileHandle file = windows::Adopt(OpenForStatus(path, followLink));
    if (file) return windows::StatusOf(H(file), error);
    const DWORD reason = ::GetLastError();
    error = ErrorOf(reason);
    if (IsMissing(reason)) return {};
    if (reason == ERROR_SHARING_VIOLATION || reason == ERROR_ACCESS_DENIED)
        return StatusFromEntry(path, followLink, error);
    TFileStatus status;
    status.Kind = TFileKind::Other; // there, or not: the system cannot look
    return status;
}

DWORD AttributesOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    return ::GetFileInformationByHandle(handle, &info) ? info.dwFileAttributes : 0;
}

// Where the handle's position stands, to put it back after a read or write
// at an offset (which moves it on Windows, not on POSIX).
class TKeptPosition {
public:
    explicit TKeptPosition(HANDLE handle) : FHandle(handle) {
        FKept = ::SetFilePointerEx(handle, LARGE_INTEGER{}, &FPosition, FILE_CURRENT);
    }
    ~TKeptPosition() {
        if (FKept) ::SetFilePointerEx(FHandle, FPosition, nullptr, FILE_BEGIN);
    }
    TKeptPosition(const TKeptPosition&) = delete;
    TKeptPosition& operator=(const TKeptPosition&) = delete;

private:
    HANDLE FHandle;
    LARGE_INTEGER FPosition{};
    BOOL FKept = FALSE;
};

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// One call moves at most this much.
DWORD Piece(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
}

// A read at the end, or of a pipe whose writer has gone, reads nothing.
std::error_code ReadResult(BOOL ok, DWORD read, std::size_t& done) {
    done = read;
    if (ok) return {};
    const DWORD error = ::GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return {};
    return ErrorOf(error);
}

// Writes through a second handle of the same file when the first may not
// (a file opened to append may not be cut; one opened to read may not change
// its attributes), as POSIX allows on any descriptor of the owner's file.
template <typename Work> std::error_code WithAccess(HANDLE handle, DWORD access, Work&& work) {
    if (work(handle)) return {};
    if (::GetLastError() != ERROR_ACCESS_DENIED) return LastError();
    const TFileHandle again = windows::Adopt(::ReOpenFile(handle, access, ShareAll, 0));
    if (!again) return LastError();
    return work(H(again)) ? std::error_code() : LastError();
}

std::error_code SetEnd(HANDLE handle, std::uint64_t size) {
    return WithAccess(handle, GENERIC_WRITE, [size](HANDLE h) {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
        return ::SetFileInformationByHandle(h, FileEndOfFileInfo, &end, sizeof end) != 0;
    });
}

std::uint64_t SizeOf(HANDLE handle) {
    LARGE_INTEGER size{};
    return ::GetFileSizeEx(handle, &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
}

// FILE_DISPOSITION_INFO_EX (Windows 10), newer than mingw-w64 10's headers.
struct TDispositionEx {
    DWORD Flags;
};
constexpr auto FileDispositionInfoExClass = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr DWORD DispositionDelete = 0x1, DispositionPosixSemantics = 0x2,
                DispositionIgnoreReadOnly = 0x10;

// Gives a file about to be deleted a name in the temporary folder, where its
// last handle's close removes it unseen. Where that is on another volume the
// name stays until then. Renamed through the handle that deletes it, which
// then follows it (wine's does not follow a rename by name).
void MoveAside(HANDLE file) {
    static std::atomic<unsigned> count{0};
    wchar_t folder[MAX_PATH + 1] = {};
    if (!::GetTempPathW(MAX_PATH + 1, folder)) return;
    const std::wstring aside =
        std::wstring(folder) + L"karbules-removed-" + std::to_wstring(::GetCurrentProcessId()) +
        L"-" + std::to_wstring(count++) + L"-" + std::to_wstring(::GetTickCount64());
    const std::size_t nameBytes = aside.size() * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(aside.begin(), aside.end(), rename->FileName);
    (void)::SetFileInformationByHandle(file, FileRenameInfo, rename,
                                       static_cast<DWORD>(buffer.size()));
}

// The lock lies far beyond any data: a Windows lock also stops reads and
// writes of the bytes it covers, which a POSIX lock does not.
constexpr std::uint64_t LockOffset = std::uint64_t(1) << 62;

// A scanner or an indexer may hold the file for a moment; after this long
// it is reported.
constexpr auto RenameRetryTime = std::chrono::seconds(1);

bool IsTransient(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
           // The target held open without sharing its deletion, or being
           // deleted by another: that too passes.
           error == ERROR_ACCESS_DENIED;
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// One attempt: a file there is replaced in one step, its name never missing;
// a new name is given by a move, written through to the disk.
DWORD RenameOnce(const std::wstring& from, const std::wstring& to) {
    DWORD replaceError = ERROR_SUCCESS;
    if (IsFile(to)) {
        if (::ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                           nullptr, nullptr))
            return ERROR_SUCCESS;
        const DWORD error = ::GetLastError();
        // A read-only target, or one of another volume, is no case for a
        // replace, which keeps the old file's attributes; the move decides.
        // So does a replacement still held open, as the pick cache holds
        // its record locked until it is renamed: the replace cannot open
        // it, and the move renames it over a target nobody holds.
        if (error != ERROR_ACCESS_DENIED && error != ERROR_NOT_SAME_DEVICE &&
            error != ERROR_INVALID_PARAMETER && error != ERROR_SHARING_VIOLATION)
            return error;
        if (error == ERROR_SHARING_VIOLATION) replaceError = error;
    }
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ERROR_SUCCESS;
    // A target held by another without sharing: the replace's reason.
    return replaceError != ERROR_SUCCESS ? replaceError : ::GetLastError();
}

} // namespace

TFileHandle Open(const std::string& path, const TOpen& how, std::error_code& error) {
    error = PlannedFault(TCall::Open);
    if (error) return {};
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS; // a folder opens too, as on POSIX
    if (!how.FollowLink) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    // No mode: a made file the owner may not write to is read-only.
    flags |= how.Create != TCreate::No && !(how.Permissions & 0200) ? FILE_ATTRIBUTE_READONLY
                                                                    : FILE_ATTRIBUTE_NORMAL;
    // NoWait needs nothing: opening a file never waits for another party.
    const std::wstring name = Wide(path);
    const auto open = [&](DWORD access) {
        return windows::Adopt(::CreateFileW(name.c_str(), access, ShareAll, nullptr,
                                            DispositionOf(how.Create), flags, nullptr));
    };
    // A lock needs a handle that may read or write the data, which one that
    // only appends may not: it reads too where the user may.
    const bool appendsOnly = how.Append && how.Access == TAccess::Write;
    TFileHandle file = open(AccessOf(how) | (appendsOnly ? FILE_READ_DATA : 0));
    if (!file && appendsOnly && ::GetLastError() == ERROR_ACCESS_DENIED) file = open(AccessOf(how));
    if (!file) {
        error = LastError();
        return file;
    }
    // Opened on the link itself: refused as POSIX's O_NOFOLLOW refuses it.
    const DWORD attributes = AttributesOf(H(file));
    if (!how.FollowLink && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        error = Condition(std::errc::too_many_symbolic_link_levels);
        return {};
    }
    // A folder is opened to be read only, as on POSIX.
    if (how.Access != TAccess::Read && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = Condition(std::errc::is_a_directory);
        return {};
    }
    error.clear();
    return file;
}

TFileHandle ReopenToRead(const TFileHandle& file, std::error_code& error) {
    error = PlannedFault(TCall::Open);
    if (error) return {};
    // Through the handle, not the name, which may stand for another file
    // by now. A handle that may read already (ours to append do, where the
    // user may read) gives a second one to the same file object; wine's
    // ReOpenFile opens the name again, so it comes second.
    HANDLE copy = nullptr;
    const HANDLE process = ::GetCurrentProcess();
    if (::DuplicateHandle(process, H(file), process, &copy, FILE_READ_DATA | SYNCHRONIZE, FALSE,
                          0)) {
        error.clear();
        return windows::Adopt(copy);
    }
    TFileHandle reader =
        windows::Adopt(::ReOpenFile(H(file), GENERIC_READ, ShareAll, FILE_FLAG_BACKUP_SEMANTICS));
    error = reader ? std::error_code() : LastError();
    return reader;
}

TFileStatus StatusOf(const std::string& path, std::error_code& error) {
    return StatusOfPath(path, true, error);
}

TFileStatus LinkStatusOf(const std::string& path, std::error_code& error) {
    return StatusOfPath(path, false, error);
}

TFileStatus StatusOf(const TFileHandle& file, std::error_code& error) {
    return windows::StatusOf(H(file), error);
}

std::error_code Read(const TFileHandle& file, void* data, std::size_t size, std::size_t& done) {
    done = 0;
    if (const auto fault = PlannedFault(TCall::Read)) return fault;
    DWORD read = 0;
    const BOOL ok = ::ReadFile(H(file), data, Piece(size), &read, nullptr);
    return ReadResult(ok, read, done);
}

std::error_code ReadAt(const TFileHandle& file, void* data, std::size_t size, std::uint64_t offset,
                       std::size_t& done) {
    done = 0;
    if (const auto fault = PlannedFault(TCall::Read)) return fault;
    const TKeptPosition kept(H(file));
    OVERLAPPED at = At(offset);
    DWORD read = 0;
    const BOOL ok = ::ReadFile(H(file), data, Piece(size), &read, &at);
    return ReadResult(ok, read, done);
}

std::error_code Seek(const TFileHandle& file, std::uint64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(H(file), to, nullptr, FILE_BEGIN) ? std::error_code() : LastError();
}

std::error_code WriteAll(const TFileHandle& file, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        if (const auto fault = PlannedFault(TCall::Write)) return fault;
        DWORD written = 0;
        if (!::WriteFile(H(file), bytes + done, Piece(size - done), &written, nullptr))
            return LastError();
        // A file that takes no byte is full.
        if (written == 0) return Condition(std::errc::no_space_on_device);
        done += written;
    }
    return {};
}

std::error_code WriteAllAt(const TFileHandle& file, const void* data, std::size_t size,
                           std::uint64_t offset) {
    const auto* bytes = static_cast<const char*>(data);
    const TKeptPosition kept(H(file));
    std::size_t done = 0;
    while (done < size) {
        if (const auto fault = PlannedFault(TCall::Write)) return fault;
        OVERLAPPED at = At(offset + done);
        DWORD written = 0;
        if (!::WriteFile(H(file), bytes + done, Piece(size - done), &written, &at))
            return LastError();
        if (written == 0) return Condition(std::errc::no_space_on_device);
        done += written;
    }
    return {};
}

std::error_code Reserve(const TFileHandle& file, std::uint64_t size) {
    if (const auto fault = PlannedFault(TCall::Write)) return fault;
    // Clusters for size bytes, where the file system can give them ahead...
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFileInformationByHandle(H(file), FileAllocationInfo, &room, sizeof room)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return ErrorOf(error);
    }
    // ...and the size, as posix_fallocate leaves it: at least size.
    if (SizeOf(H(file)) >= size) return {};
    return SetEnd(H(file), size);
}

std::error_code WriteOnce(const TFileHandle& file, const void* data, std::size_t size,
                          std::size_t& done) {
    done = 0;
    if (const auto fault = PlannedFault(TCall::Write)) return fault;
    DWORD written = 0;
    if (!::WriteFile(H(file), data, Piece(size), &written, nullptr)) return LastError();
    done = written;
    return {};
}

std::error_code Sync(const TFileHandle& file) {
    if (const auto fault = PlannedFault(TCall::Sync)) return fault;
    return ::FlushFileBuffers(H(file)) ? std::error_code() : LastError();
}

std::error_code Truncate(const TFileHandle& file, std::uint64_t size) {
    if (const auto fault = PlannedFault(TCall::Truncate)) return fault;
    return SetEnd(H(file), size);
}

std::error_code SetPermissions(const TFileHandle& file, std::uint32_t permissions) {
    return WithAccess(H(file), FILE_WRITE_ATTRIBUTES, [permissions](HANDLE h) {
        FILE_BASIC_INFO basic{};
        if (!::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic)) return false;
        const DWORD others =
            basic.FileAttributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_NORMAL);
        basic.FileAttributes = (permissions & 0200) ? others : others | FILE_ATTRIBUTE_READONLY;
        // Zero leaves an attribute as it is; a file with none is "normal".
        if (basic.FileAttributes == 0) basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        basic.CreationTime.QuadPart = basic.LastAccessTime.QuadPart = 0;
        basic.LastWriteTime.QuadPart = basic.ChangeTime.QuadPart = 0;
        return ::SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic) != 0;
    });
}

std::error_code SetOwner(const TFileHandle&, const TFileStatus&) {
    // The status keeps no SID to give; a file made in a folder takes the
    // folder's inherited access list, which is what the owner's rights hang
    // on here.
    return Condition(std::errc::operation_not_supported);
}

std::uint32_t NewFilePermissions() {
    return 0666; // no mask: what the folder's access list gives counts instead
}

std::error_code Lock(const TFileHandle& file, TLockWait wait) {
    if (const auto fault = PlannedFault(TCall::Lock)) return fault;
    OVERLAPPED at = At(LockOffset);
    const DWORD how =
        LOCKFILE_EXCLUSIVE_LOCK | (wait == TLockWait::No ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    if (::LockFileEx(H(file), how, 0, 1, 0, &at)) return {};
    return LastError(); // ERROR_LOCK_VIOLATION: resource_unavailable_try_again
}

std::error_code Unlock(const TFileHandle& file) {
    OVERLAPPED at = At(LockOffset);
    return ::UnlockFileEx(H(file), 0, 1, 0, &at) ? std::error_code() : LastError();
}

std::error_code Rename(const std::string& from, const std::string& to) {
    if (const auto fault = PlannedFault(TCall::Rename)) return fault;
    const std::wstring source = Wide(from), target = Wide(to);
    const auto until = std::chrono::steady_clock::now() + RenameRetryTime;
    auto pause = std::chrono::milliseconds(5);
    for (;;) {
        const DWORD error = RenameOnce(source, target);
        if (error == ERROR_SUCCESS) return {};
        if (!IsTransient(error) || std::chrono::steady_clock::now() >= until) return ErrorOf(error);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(100));
    }
}

std::error_code RemoveFile(const std::string& path) {
    const std::wstring name = Wide(path);
    // The name goes at once, as POSIX's unlink takes it, even while the file
    // is open (a plain delete leaves it until the last handle closes, and
    // its folder cannot be removed until then); a read-only file too.
    const TFileHandle file = windows::Adopt(
        ::CreateFileW(name.c_str(), DELETE, ShareAll, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return LastError();
    std::error_code ignored;
    if (windows::StatusOf(H(file), ignored).IsFolder())
        return ErrorOf(ERROR_ACCESS_DENIED); // as DeleteFileW refuses a folder
    TDispositionEx gone{DispositionDelete | DispositionPosixSemantics | DispositionIgnoreReadOnly};
    if (::SetFileInformationByHandle(H(file), FileDispositionInfoExClass, &gone, sizeof gone))
        return {};
    // Older systems (and wine) delete the file only when its last handle
    // closes: its name is moved out of the way first, to the temporary
    // folder where it is on the same volume.
    MoveAside(H(file));
    FILE_DISPOSITION_INFO later{TRUE};
    if (::SetFileInformationByHandle(H(file), FileDispositionInfo, &later, sizeof later)) return {};
    return LastError();
}

std::error_code MakeFolder(const std::string& path, std::uint32_t) {
    if (const auto fault = PlannedFault(TCall::MakeFolder)) return fault;
    // The permissions are the access list the folder inherits from its parent.
    return ::CreateDirectoryW(Wide(path).c_str(), nullptr) ? std::error_code() : LastError();
}

std::error_code RemoveFolder(const std::string& path) {
    return ::RemoveDirectoryW(Wide(path).c_str()) ? std::error_code() : LastError();
}

std::error_code ListFolder(const std::string& folder, std::vector<std::string>& names,
                           bool followLink) {
    names.clear();
    std::error_code error;
    const TFileStatus status = StatusOfPath(folder, followLink, error);
    if (error) return error;
    if (status.IsLink()) return Condition(std::errc::too_many_symbolic_link_levels);
    if (!status.IsFolder()) return Condition(std::errc::not_a_directory);
    WIN32_FIND_DATAW entry{};
    const std::wstring pattern = Wide(folder) + L"\\*";
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        // A drive's root may hold no entry at all, not even "." and "..".
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? std::error_code() : LastError();
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(windows::Narrow(name));
    } while (::FindNextFileW(search, &entry));
    const DWORD end = ::GetLastError();
    ::FindClose(search);
    return end == ERROR_NO_MORE_FILES ? std::error_code() : ErrorOf(end);
}

std::error_code MakeLink(const std::string& target, const std::string& link) {
    if (const auto fault = PlannedFault(TCall::MakeLink)) return fault;
    std::wstring to = Wide(target);
    std::replace(to.begin(), to.end(), L'/', L'\\'); // a link's target takes only '\'
    // A link to a folder is made as one; a relative target lies beside the link.
    const std::filesystem::path name(Wide(link)), toPath(to);
    const std::filesystem::path lookedAt =
        toPath.is_absolute() ? toPath : name.parent_path() / toPath;
    const DWORD targetAttributes = ::GetFileAttributesW(lookedAt.c_str());
    const bool folder = targetAttributes != INVALID_FILE_ATTRIBUTES &&
                        (targetAttributes & FILE_ATTRIBUTE_DIRECTORY);
    const DWORD flags =
        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    if (!::CreateSymbolicLinkW(name.c_str(), to.c_str(), flags)) return LastError();
    // Some systems (wine) say yes and make nothing.
    const DWORD made = ::GetFileAttributesW(name.c_str());
    if (made == INVALID_FILE_ATTRIBUTES || !(made & FILE_ATTRIBUTE_REPARSE_POINT))
        return Condition(std::errc::operation_not_supported);
    return {};
}

namespace {

// The reparse data of a symbolic link or a junction (ntifs.h, which mingw
// leaves out of its headers).
struct TReparseData {
    ULONG Tag;
    USHORT DataLength, Reserved;
    USHORT SubstituteOffset, SubstituteLength, PrintOffset, PrintLength;
    // A symbolic link has flags here before its names; a junction does not.
    WCHAR Rest[1];
};

} // namespace

std::error_code ReadLink(const std::string& link, std::string& target) {
    const TFileHandle file = windows::Adopt(OpenForStatus(link, false));
    if (!file) return LastError();
    std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD size = 0;
    if (!::DeviceIoControl(H(file), FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                           static_cast<DWORD>(buffer.size()), &size, nullptr))
        return ::GetLastError() == ERROR_NOT_A_REPARSE_POINT
                   ? Condition(std::errc::invalid_argument)
                   : LastError();
    const auto* data = reinterpret_cast<const TReparseData*>(buffer.data());
    const WCHAR* names = nullptr;
    if (data->Tag == IO_REPARSE_TAG_SYMLINK)
        names = data->Rest + sizeof(ULONG) / sizeof(WCHAR);
    else if (data->Tag == IO_REPARSE_TAG_MOUNT_POINT)
        names = data->Rest;
    else
        return Condition(std::errc::invalid_argument);
    // The name as it was given ("print" name), not the system's form of it
    // (with its "\??\" prefix), where there is one.
    const auto text = [names](USHORT offset, USHORT length) {
        return std::wstring(names + offset / sizeof(WCHAR), length / sizeof(WCHAR));
    };
    std::wstring name = text(data->PrintOffset, data->PrintLength);
    if (name.empty()) {
        name = text(data->SubstituteOffset, data->SubstituteLength);
        if (name.rfind(L"\\??\\", 0) == 0) name.erase(0, 4);
    }
    target = windows::Narrow(name);
    return {};
}

bool May(const std::string& path, TMay what) {
    std::error_code why;
    return May(path, what, why);
}

bool May(const std::string& path, TMay what, std::error_code& why) {
    why.clear();
    // Asked by opening it for that access, which the system checks against
    // the access list and the read-only attribute; nothing is changed.
    const DWORD access = what == TMay::Read    ? GENERIC_READ
                         : what == TMay::Write ? FILE_WRITE_DATA
                                               : FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
    const TFileHandle file =
        windows::Adopt(::CreateFileW(Wide(path).c_str(), access, ShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file) return true;
    const DWORD error = ::GetLastError();
    // Held by another without sharing: allowed, only not just now.
    if (error == ERROR_SHARING_VIOLATION) return true;
    why = ErrorOf(error);
    return false;
}

} // namespace karbules::os
