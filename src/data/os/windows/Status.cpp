#include "os/windows/Native.h"
#include "os/windows/Security.h"

namespace karbules::os::windows {

namespace {

// 100 ns ticks since 1601, in seconds and nanoseconds since 1970.
constexpr std::int64_t TicksTo1970 = 116444736000000000;

void SetTime(std::int64_t ticks, std::int64_t& sec, std::int64_t& nsec) {
    const std::int64_t since1970 = ticks - TicksTo1970;
    sec = since1970 / 10000000;
    nsec = since1970 % 10000000 * 100;
    if (nsec < 0) {
        --sec;
        nsec += 1000000000;
    }
}

std::int64_t TicksOf(const FILETIME& time) {
    return static_cast<std::int64_t>((std::uint64_t(time.dwHighDateTime) << 32) |
                                     time.dwLowDateTime);
}

TFileKind KindOf(HANDLE handle, DWORD attributes) {
    // A handle opened on a link (not through it) sees the link's own data.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return TFileKind::Link;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return TFileKind::Folder;
    return ::GetFileType(handle) == FILE_TYPE_DISK ? TFileKind::Regular : TFileKind::Other;
}

} // namespace

TFileStatus StatusOf(HANDLE handle, std::error_code& error) {
    error.clear();
    TFileStatus status;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        // A pipe or a console: there, but no file of a disk.
        if (::GetFileType(handle) != FILE_TYPE_DISK && ::GetFileType(handle) != FILE_TYPE_UNKNOWN) {
            status.Kind = TFileKind::Other;
            return status;
        }
        error = LastError();
        return status;
    }
    status.Kind = KindOf(handle, info.dwFileAttributes);
    TFileIdentity& id = status.Identity;
    id.Device = info.dwVolumeSerialNumber;
    id.Inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.Size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    SetTime(TicksOf(info.ftLastWriteTime), id.ModifiedSec, id.ModifiedNsec);
    // The change time (of content or attributes) where the file system keeps
    // one, as POSIX's ctime; else the write time.
    FILE_BASIC_INFO basic{};
    const bool hasChange =
        ::GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) &&
        basic.ChangeTime.QuadPart != 0;
    SetTime(hasChange ? basic.ChangeTime.QuadPart : TicksOf(info.ftLastWriteTime), id.ChangedSec,
            id.ChangedNsec);
    status.Links = info.nNumberOfLinks;
    // No mode: a file is writable unless it is read-only, a folder always.
    const bool readOnly =
        (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) && status.Kind != TFileKind::Folder;
    status.Permissions = status.Kind == TFileKind::Folder ? 0777 : readOnly ? 0444 : 0666;
    const TFileSecurity security = SecurityOf(handle);
    // Without owners, as on FAT, every file is the user's, as a POSIX system
    // shows such a file system: owned by whoever mounted it.
    status.Owner = security.Mine || !security.Known ? TFileOwner::Mine
                   : security.Administrators        ? TFileOwner::Root
                                                    : TFileOwner::Another;
    status.OwnerId = security.OwnerId;
    status.GroupId = security.GroupId;
    status.OthersMayWrite = security.OthersMayWrite;
    return status;
}

} // namespace karbules::os::windows
