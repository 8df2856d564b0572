/*
 * Closes the native handle a TFileHandle holds: Close reports a failure, Reset ignores it, and
 * both skip None.
 */
#include "os/FileHandle.h"

#include "os/windows/Native.h"

namespace karbules {

std::error_code TFileHandle::Close() {
    if (FNative == None) return {};
    if (::CloseHandle(TNativeHandle::Release(*this))) return {};
    return os::windows::LastError();
}

void TFileHandle::Reset() {
    if (FNative != None) ::CloseHandle(TNativeHandle::Release(*this));
}

} // namespace karbules
