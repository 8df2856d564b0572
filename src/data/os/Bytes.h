#pragma once

#include <cstddef>

namespace karbules::os {

// Where needle first occurs in data, or nullptr: the C library's own search
// where it has one, which is several times faster than a plain loop on long
// texts.
const char* FindBytes(const char* data, std::size_t size, const char* needle,
                      std::size_t needleSize);

} // namespace karbules::os
