#pragma once

#include "os/FileHandle.h"
#include "os/FileStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <windows.h>

// Newer than mingw-w64 10's headers.
#ifndef ERROR_STOPPED_ON_SYMLINK
#define ERROR_STOPPED_ON_SYMLINK 681L
#endif
#ifndef ERROR_DIRECTORY_NOT_SUPPORTED
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L
#endif

namespace karbules {

// The HANDLE inside a TFileHandle, for os/windows/ only. INVALID_HANDLE_VALUE
// is the handle's "none" (-1); a null handle, which some calls give for a
// failure, is taken for none too.
struct TNativeHandle {
    static HANDLE Handle(const TFileHandle& file) {
        return reinterpret_cast<HANDLE>(file.FNative); // NOLINT: the handle's own value
    }
    static HANDLE Release(TFileHandle& file) { return reinterpret_cast<HANDLE>(file.Release()); }
    static TFileHandle Adopt(HANDLE handle) {
        if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return TFileHandle();
        return TFileHandle(reinterpret_cast<std::intptr_t>(handle));
    }
};

namespace os::windows {

inline HANDLE Handle(const TFileHandle& file) {
    return TNativeHandle::Handle(file);
}
// The handle, now the caller's to close.
inline HANDLE Release(TFileHandle& file) {
    return TNativeHandle::Release(file);
}
inline TFileHandle Adopt(HANDLE handle) {
    return TNativeHandle::Adopt(handle);
}

// The core's text is UTF-8; the system's calls take UTF-16. These two are
// the only place between them. Bytes that are no UTF-8 become U+FFFD.
std::wstring Wide(const std::string& text);
std::string Narrow(const std::wstring& text);
std::string Narrow(const wchar_t* text);

// A Win32 error as the core compares it: a std::errc condition where one
// fits, with the text the POSIX build gives for it, so messages read the
// same on both systems; otherwise the system's own code and text.
std::error_code ErrorOf(DWORD error);
// ErrorOf(GetLastError()).
std::error_code LastError();

// The environment variable in UTF-8; none when unset.
std::optional<std::string> Variable(const char* name);

// The status of an open file or folder.
TFileStatus StatusOf(HANDLE handle, std::error_code& error);

} // namespace os::windows

} // namespace karbules
