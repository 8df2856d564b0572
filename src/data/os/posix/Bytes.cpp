/*
 * Finds a byte sequence by length, so zero bytes count as data; null when absent.
 */
#include "os/Bytes.h"

#include <cstring>

namespace karbules::os {

const char* FindBytes(const char* data, std::size_t size, const char* needle,
                      std::size_t needleSize) {
    return static_cast<const char*>(::memmem(data, size, needle, needleSize));
}

} // namespace karbules::os
