#pragma once

#include "os/FileHandle.h"

#include <cstdint>
#include <string>
#include <system_error>

// The steps of a durable replace: the new bytes go to a temporary file in
// the target's folder, reach the disk, and take the target's name in one
// step, which the folder's sync makes last.
namespace karbules::os {

// A file without a name in folder (where the file system can make one);
// std::errc::operation_not_supported (or another error) tells the caller
// to use a named temporary file instead.
TFileHandle OpenNamelessTemporary(const std::string& folder, std::uint32_t permissions,
                                  std::error_code& error);
// Gives a nameless file the name path, which must be free.
std::error_code LinkNameless(const TFileHandle& file, const std::string& path);
// Starts writing the file's bytes to the disk without waiting, so that a
// later Sync of many files waits less (nothing where the system cannot).
void StartWriteBack(const TFileHandle& file);
// The folder's entries on the disk: a rename into it is there for good.
std::error_code SyncFolder(const std::string& folder);
// Every file of the file system file lies on, for a batch of replaces;
// std::errc::operation_not_supported where the system cannot (Windows, where
// only an administrator may flush a volume): then Sync each file.
std::error_code SyncFileSystemOf(const TFileHandle& file);

} // namespace karbules::os
