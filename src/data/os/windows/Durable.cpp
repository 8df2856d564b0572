#include "os/Durable.h"

#include "os/FaultInjection.h"
#include "os/windows/Native.h"

namespace karbules::os {

namespace {

std::error_code NotHere() {
    return windows::ErrorOf(ERROR_NOT_SUPPORTED); // std::errc::operation_not_supported
}

} // namespace

// Windows cannot give a name to a file made without one: the caller writes a
// named temporary file and renames it over the target (os::Rename).
TFileHandle OpenNamelessTemporary(const std::string&, std::uint32_t, std::error_code& error) {
    error = NotHere();
    return {};
}

std::error_code LinkNameless(const TFileHandle&, const std::string&) {
    return NotHere();
}

void StartWriteBack(const TFileHandle&) {
    // Nothing to start: the system writes the cache back by itself, and
    // FlushFileBuffers, the only way to ask for it, waits.
}

std::error_code SyncFolder(const std::string& folder) {
    if (const auto fault = PlannedFault(TCall::Sync)) return fault;
    // A folder's entries are flushed through a handle that may write to it.
    // One that may not be opened so (another user's folder) leaves it to the
    // file system's journal, which NTFS keeps for names.
    const TFileHandle handle =
        windows::Adopt(::CreateFileW(windows::Wide(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        const DWORD error = ::GetLastError();
        return error == ERROR_ACCESS_DENIED ? std::error_code() : windows::ErrorOf(error);
    }
    if (::FlushFileBuffers(windows::Handle(handle))) return {};
    const DWORD error = ::GetLastError();
    // Some file systems flush no folder.
    return error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION
               ? std::error_code()
               : windows::ErrorOf(error);
}

std::error_code SyncFileSystemOf(const TFileHandle&) {
    if (const auto fault = PlannedFault(TCall::Sync)) return fault;
    // Flushing a whole volume needs the administrator; the caller syncs each
    // file instead.
    return NotHere();
}

} // namespace karbules::os
