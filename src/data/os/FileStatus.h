#pragma once

#include <cstdint>

namespace karbules {

enum class TFileKind { Missing, Regular, Folder, Link, Other };

// Whose a file is, as the core's rules ask it.
enum class TFileOwner { Mine, Root, Another };

struct TFileStatus;

// A file as the system saw it at one moment: any change of content leaves
// another size, modification or change time, or another file when replaced.
struct TFileIdentity {
    std::uint64_t Device = 0, Inode = 0, Size = 0; // Device: the volume; Inode: the file's index
    std::int64_t ModifiedSec = 0, ModifiedNsec = 0, ChangedSec = 0, ChangedNsec = 0;

    static TFileIdentity Of(const TFileStatus& status);
    bool operator==(const TFileIdentity&) const = default;
    // A file changed within the last second could change again within the
    // same tick of its clock unseen, so what was learnt of it is not kept.
    bool ChangedLately() const;
};

// What the core asks of a file's status, in plain numbers.
struct TFileStatus {
    TFileKind Kind = TFileKind::Missing;
    TFileIdentity Identity;
    TFileOwner Owner = TFileOwner::Another;
    std::uint64_t OwnerId = 0, GroupId = 0; // compared with one another only
    std::uint32_t Permissions = 0;          // the mode's 07777 bits where the system has them
    bool OthersMayWrite = false; // its group or everyone may write (a folder: add, remove)
    bool Sticky = false;
    std::uint64_t Links = 0;

    bool Exists() const { return Kind != TFileKind::Missing; }
    bool IsRegular() const { return Kind == TFileKind::Regular; }
    bool IsFolder() const { return Kind == TFileKind::Folder; }
    bool IsLink() const { return Kind == TFileKind::Link; }
};

inline TFileIdentity TFileIdentity::Of(const TFileStatus& status) {
    return status.Identity;
}

} // namespace karbules
