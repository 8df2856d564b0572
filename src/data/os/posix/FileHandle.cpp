/*
 * Closes the descriptor a handle holds: Close reports a failure, Reset ignores it, and both skip
 * an empty handle.
 */
#include "os/FileHandle.h"

#include <cerrno>
#include <unistd.h>

namespace karbules {

std::error_code TFileHandle::Close() {
    if (FNative == None) return {};
    if (::close(static_cast<int>(Release())) == 0) return {};
    return {errno, std::generic_category()};
}

void TFileHandle::Reset() {
    if (FNative != None) ::close(static_cast<int>(Release()));
}

} // namespace karbules
