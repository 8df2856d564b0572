#pragma once

#include <cstdint>
#include <system_error>

namespace karbules {

// Owns one open file or folder of the system. What the system calls it (a
// descriptor, a handle) stays inside os/: the rest of the core passes the
// handle to the calls of os/Files.h and never sees the native value.
class TFileHandle {
public:
    TFileHandle() = default;
    ~TFileHandle() { Reset(); }
    TFileHandle(TFileHandle&& other) noexcept : FNative(other.Release()) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            FNative = other.Release();
        }
        return *this;
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    explicit operator bool() const { return FNative != None; }
    // Closing can report a write the system had delayed.
    std::error_code Close();
    void Reset();

private:
    // Wide enough for a descriptor and for a pointer-sized handle; both
    // systems use -1 for "none".
    static constexpr std::intptr_t None = -1;
    explicit TFileHandle(std::intptr_t native) : FNative(native) {}
    std::intptr_t Release() {
        const std::intptr_t native = FNative;
        FNative = None;
        return native;
    }
    friend struct TNativeHandle;

    std::intptr_t FNative = None;
};

} // namespace karbules
