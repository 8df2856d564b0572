#pragma once

#include "os/FileHandle.h"
#include "os/FileStatus.h"

#include <sys/stat.h>

namespace karbules {

// The descriptor inside a TFileHandle, for os/posix/ only.
struct TNativeHandle {
    static int Descriptor(const TFileHandle& file) { return static_cast<int>(file.FNative); }
    static int Release(TFileHandle& file) { return static_cast<int>(file.Release()); }
    static TFileHandle Adopt(int descriptor) {
        return TFileHandle(descriptor < 0 ? -1 : descriptor);
    }
};

namespace os::posix {

inline int Descriptor(const TFileHandle& file) {
    return TNativeHandle::Descriptor(file);
}
// The descriptor, now the caller's to close.
inline int Release(TFileHandle& file) {
    return TNativeHandle::Release(file);
}
inline TFileHandle Adopt(int descriptor) {
    return TNativeHandle::Adopt(descriptor);
}
TFileStatus StatusFrom(const struct stat& status);
// The fields of a TFileStatus that a stat gives, back in a stat.
struct stat StatFrom(const TFileStatus& status);

} // namespace os::posix

} // namespace karbules
