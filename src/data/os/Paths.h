#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The core's names are UTF-8 text. A std::filesystem::path made from a
// narrow string takes it in the system's narrow encoding, which on Windows
// is the code page, not UTF-8: these two are the way between them.
namespace karbules::os {

inline std::filesystem::path PathOf(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string TextOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

} // namespace karbules::os
