#pragma once

#include <cstdint>
#include <windows.h>

// Whose a file is and who else may change it, from its security descriptor,
// as the POSIX build reads them from the mode and the owner.
namespace karbules::os::windows {

struct TFileSecurity {
    bool Known = false;                     // the descriptor could be read and names an owner
    bool Mine = false;                      // the owner is the process's user
    bool Administrators = false;            // the owner is the Administrators group or SYSTEM
    std::uint64_t OwnerId = 0, GroupId = 0; // the SIDs, hashed: compared with one another only
    bool OthersMayWrite = false;
};

// needs READ_CONTROL on the handle.
TFileSecurity SecurityOf(HANDLE handle);

// Whether the process runs with the Administrators group in force (elevated).
bool ProcessIsAdministrator();

} // namespace karbules::os::windows
