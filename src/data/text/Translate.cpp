/*
 * Works out where a program's translated catalogues lie and fills the placeholders of message
 * patterns. FormatText walks the pattern once, letting ReadPosition recognise a numbered
 * placeholder and IsConversion check the letter that ends it; nothing is kept between calls.
 */
#include "text/Translate.h"

#include "generated/LocaleLayout.h"
#include "os/Paths.h"

#include <filesystem>
#include <vector>

namespace karbules {

namespace fs = std::filesystem;

std::string CoreLocaleFolder(const std::string& executablePath) {
    if (executablePath.empty()) return layout::InstalledLocaleFolder;
    const fs::path bin = os::PathOf(executablePath).parent_path();
    // Normalising works on the path's text alone, without reading the disk.
    return os::TextOf((bin / layout::LocaleFromBin).lexically_normal());
}

namespace {

// "%N$" at the pattern's position i: N, and where the conversion letter is.
bool ReadPosition(std::string_view pattern, std::size_t i, std::size_t& number, std::size_t& end) {
    std::size_t k = i;
    number = 0;
    // At most three digits are read, so number cannot overflow.
    while (k < pattern.size() && pattern[k] >= '0' && pattern[k] <= '9' && k - i < 3)
        number = number * 10 + static_cast<std::size_t>(pattern[k++] - '0');
    if (k == i || k >= pattern.size() || pattern[k] != '$' || number == 0) return false;
    // Set only on success: the caller's start value must survive for a plain "%s".
    end = k + 1;
    return true;
}

bool IsConversion(char c) {
    return c == 's' || c == 'd';
}

} // namespace

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> values(args);
    std::string text;
    text.reserve(pattern.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            text += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        std::size_t number = 0;
        std::size_t at = i + 1;
        const bool positional = ReadPosition(pattern, i + 1, number, at);
        if (at >= pattern.size() || !IsConversion(pattern[at])) {
            text += pattern[i]; // no placeholder of ours: the sign stays
            continue;
        }
        // A numbered placeholder leaves next alone: in "%2$s %s" the second one takes the first
        // argument.
        const std::size_t index = positional ? number - 1 : next++;
        if (index < values.size()) text += values[index];
        // Inserted text is not scanned again, so a "%" inside an argument stays as it is.
        i = at;
    }
    return text;
}

} // namespace karbules
