#include "format/TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace karbules {

namespace {

// How many bytes follow a lead byte (-1: it leads nothing), the smallest
// code point a sequence of that length may carry, and the lead's own bits.
struct TLead {
    int Follow = 0;
    std::uint32_t Smallest = 0;
    std::uint32_t Bits = 0;
};

TLead LeadOf(unsigned char byte) {
    if (byte < 0x80) return {0, 0, byte};
    if ((byte & 0xE0) == 0xC0) return {1, 0x80, byte & 0x1Fu};
    if ((byte & 0xF0) == 0xE0) return {2, 0x800, byte & 0x0Fu};
    if ((byte & 0xF8) == 0xF0) return {3, 0x10000, byte & 0x07u};
    return {-1, 0, 0}; // a continuation byte or 0xF8..0xFF
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Reads the character that starts at bytes[i] into code and moves i past it;
// false when no valid UTF-8 sequence starts there.
bool ReadCodePoint(std::string_view bytes, std::size_t& i, std::uint32_t& code) {
    const TLead lead = LeadOf(static_cast<unsigned char>(bytes[i]));
    if (lead.Follow < 0 || bytes.size() - i - 1 < static_cast<std::size_t>(lead.Follow))
        return false;
    code = lead.Bits;
    for (int k = 1; k <= lead.Follow; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
        if (!IsContinuation(byte)) return false;
        code = (code << 6) | (byte & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < lead.Smallest || surrogate || code > 0x10FFFF) return false;
    i += 1 + static_cast<std::size_t>(lead.Follow);
    return true;
}

void AppendUtf8(std::string& text, std::uint32_t code) {
    if (code < 0x80) {
        text += static_cast<char>(code);
    } else if (code < 0x800) {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Windows-1252's characters for 0x80..0x9F; the five it leaves undefined
// keep their Latin-1 code point.
constexpr std::uint16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::uint32_t Windows1252Char(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : byte;
}

// The byte Windows-1252 writes the character as, or -1.
int Windows1252Byte(std::uint32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code < 0x100)) return static_cast<int>(code);
    for (int k = 0; k < 32; ++k)
        if (Windows1252High[k] == code) return 0x80 + k;
    return -1;
}

// Where the run of ASCII from i ends. Most text is ASCII, and a search in a
// UTF-8 locale asks this of every line, so eight bytes are looked at a time.
std::size_t EndOfAscii(std::string_view bytes, std::size_t i) {
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    for (std::uint64_t word = 0; i + sizeof word <= bytes.size(); i += sizeof word) {
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word & HighBits) != 0) break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::uint32_t code = 0;
    for (std::size_t i = EndOfAscii(bytes, 0); i < bytes.size(); i = EndOfAscii(bytes, i))
        if (!ReadCodePoint(bytes, i, code)) return false;
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes)
        AppendUtf8(text, Windows1252Char(static_cast<unsigned char>(c)));
    return text;
}

bool Utf8ToWindows1252(std::string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size());
    std::size_t i = 0;
    std::uint32_t code = 0;
    while (i < text.size()) {
        if (!ReadCodePoint(text, i, code)) return false;
        const int byte = Windows1252Byte(code);
        if (byte < 0) return false;
        bytes += static_cast<char>(byte);
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
            continue;
        }
        text += static_cast<char>(0xC0 | (byte >> 6));
        text += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return text;
}

std::string LineToUtf8(std::string_view line) {
    return IsValidUtf8(line) ? std::string(line) : Windows1252ToUtf8(line);
}

std::string KarbuleToUtf8(const TStringList& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += LineToUtf8(lines[i]);
    }
    return text;
}

} // namespace karbules
