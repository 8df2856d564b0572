#include "os/Bytes.h"

#include <algorithm>
#include <functional>

namespace karbules::os {

// mingw's C library has no memmem: the standard library's Boyer-Moore-Horspool
// search, which also skips ahead on long texts.
const char* FindBytes(const char* data, std::size_t size, const char* needle,
                      std::size_t needleSize) {
    if (needleSize == 0) return data;
    if (needleSize > size) return nullptr;
    const char* end = data + size;
    const char* found =
        std::search(data, end, std::boyer_moore_horspool_searcher(needle, needle + needleSize));
    return found == end ? nullptr : found;
}

} // namespace karbules::os
