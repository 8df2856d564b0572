/*
 * Gives finished files their names and pushes data to the disk. A file from OpenNamelessTemporary
 * has no name and vanishes once closed, unless LinkNameless gives it one on the same file system.
 * StartWriteBack only starts the writing and promises nothing, while the two Sync functions wait
 * for it and report failure.
 */
#include "os/Durable.h"

#include "os/FaultInjection.h"
#include "os/posix/Native.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace karbules::os {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

} // namespace

TFileHandle OpenNamelessTemporary(const std::string& folder, std::uint32_t permissions,
                                  std::error_code& error) {
    TFileHandle file = posix::Adopt(
        ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(permissions)));
    error = file ? std::error_code() : LastError();
    return file;
}

std::error_code LinkNameless(const TFileHandle& file, const std::string& path) {
    // linkat(AT_EMPTY_PATH) asks for a capability; the descriptor's name in
    // /proc does not.
    const std::string self = "/proc/self/fd/" + std::to_string(posix::Descriptor(file));
    // The /proc entry is itself a link, so it must be followed to reach the file. A name already
    // taken fails with EEXIST; nothing is replaced.
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
    return LastError();
}

void StartWriteBack(const TFileHandle& file) {
    (void)::sync_file_range(posix::Descriptor(file), 0, 0, SYNC_FILE_RANGE_WRITE);
}

std::error_code SyncFolder(const std::string& folder) {
    if (const auto fault = PlannedFault(TCall::Sync)) return fault;
    // Names live in the folder, so syncing a file alone need not save its name.
    const TFileHandle handle =
        posix::Adopt(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle) return LastError();
    return ::fsync(posix::Descriptor(handle)) == 0 ? std::error_code() : LastError();
}

std::error_code SyncFileSystemOf(const TFileHandle& file) {
    if (const auto fault = PlannedFault(TCall::Sync)) return fault;
    return ::syncfs(posix::Descriptor(file)) == 0 ? std::error_code() : LastError();
}

} // namespace karbules::os
