#include "os/windows/Security.h"

#include "os/windows/Native.h"

#include <aclapi.h>
#include <memory>
#include <vector>

namespace karbules::os::windows {

namespace {

struct TLocalFree {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

// The user the process runs as, read once.
const std::vector<BYTE>& ProcessUser() {
    static const std::vector<BYTE> user = [] {
        std::vector<BYTE> sid;
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return sid;
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::vector<BYTE> buffer(size);
        if (size && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
            const PSID owner = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
            const auto* bytes = static_cast<const BYTE*>(owner);
            sid.assign(bytes, bytes + ::GetLengthSid(owner));
        }
        ::CloseHandle(token);
        return sid;
    }();
    return user;
}

bool IsProcessUser(PSID sid) {
    const auto& user = ProcessUser();
    return !user.empty() && ::EqualSid(sid, const_cast<BYTE*>(user.data()));
}

// The system's administrator: what root is on POSIX.
bool IsAdministration(PSID sid) {
    return ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
           ::IsWellKnownSid(sid, WinLocalSystemSid);
}

std::uint64_t HashOf(PSID sid) {
    if (!sid || !::IsValidSid(sid)) return 0;
    const auto* bytes = static_cast<const BYTE*>(sid);
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (DWORD i = 0; i < ::GetLengthSid(sid); ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// Writing, adding entries or deleting them, in any of the forms an access
// mask may give it.
constexpr ACCESS_MASK Changing = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA |
                                 FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER;

// Whether an allowing entry of the list gives a change to someone other
// than the owner and the system's administration. No list at all lets
// everyone do everything.
bool OthersMayChange(PACL dacl, PSID owner) {
    if (!dacl) return true;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(dacl, i, &entry)) continue;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Entries only for what is made inside it later do not count.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
            continue;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        const PSID who = const_cast<DWORD*>(&allowed->SidStart);
        if ((allowed->Mask & Changing) == 0) continue;
        if ((owner && ::EqualSid(who, owner)) || IsAdministration(who) || IsProcessUser(who) ||
            ::IsWellKnownSid(who, WinCreatorOwnerSid))
            continue;
        return true;
    }
    return false;
}

} // namespace

TFileSecurity SecurityOf(HANDLE handle) {
    TFileSecurity security;
    PSID owner = nullptr, group = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD what =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, what, &owner, &group, &dacl, nullptr,
                          &descriptor) != ERROR_SUCCESS)
        return security;
    const std::unique_ptr<void, TLocalFree> held(descriptor);
    // A file system without owners (FAT) gives none.
    if (!owner) return security;
    security.Known = true;
    security.Mine = IsProcessUser(owner);
    security.Administrators = IsAdministration(owner);
    security.OwnerId = HashOf(owner);
    security.GroupId = HashOf(group);
    security.OthersMayWrite = OthersMayChange(dacl, owner);
    return security;
}

bool ProcessIsAdministrator() {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof sid;
    if (!::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &size)) return false;
    BOOL member = FALSE;
    // The token in force: under UAC an administrator's ordinary token holds
    // the group for denying only, and this says no.
    return ::CheckTokenMembership(nullptr, sid, &member) && member;
}

} // namespace karbules::os::windows
