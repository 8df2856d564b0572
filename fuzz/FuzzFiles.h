#pragma once

// What every harness shares: a private folder for its files, the input cut
// into parts, and the line rule written the plainest way, as a reference.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace karbules::fuzz {

// A folder made once per process and removed at its end.
inline const char* Folder() {
    // Memory-backed where there is one: every write syncs, which a disk
    // would make a thousand times slower.
    static char folder[] = "/dev/shm/karbules-fuzz.XXXXXX";
    static const bool made = [] {
        if (::access("/dev/shm", W_OK) != 0) std::memcpy(folder, "/tmp/////", 9);
        if (!::mkdtemp(folder)) std::abort();
        std::atexit([] { std::system((std::string("rm -rf '") + folder + "'").c_str()); });
        return true;
    }();
    (void)made;
    return folder;
}

inline std::string File(const std::string& name) {
    return std::string(Folder()) + "/" + name;
}

inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The input's parts, split at a byte 0xFF.
inline std::vector<std::string> Parts(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    return parts;
}

// Lines end at CR LF, a lone CR or a lone LF; a line end at the very end of
// the text opens no further line.
inline std::vector<std::string> ReferenceLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            open = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
            open = true;
        }
    }
    if (open) lines.push_back(current);
    return lines;
}

[[noreturn]] inline void Mismatch(const char* what) {
    std::fprintf(stderr, "behaviour differs from the reference: %s\n", what);
    std::abort();
}

} // namespace karbules::fuzz
