/*
 * Turns the bytes of karbule lines into UTF-8 text. Each line is checked on its own by decoding
 * its sequences, and one that fails is converted as a whole from Latin-1, so one bad byte changes
 * how its entire line is read but not its neighbours.
 */
#include "TextEncoding.h"

#include <cstdint>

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

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const TLead lead = LeadOf(static_cast<unsigned char>(bytes[i]));
        // The subtraction cannot wrap, since i is below the size; it gives the bytes left after
        // the lead.
        if (lead.Follow < 0 || bytes.size() - i - 1 < static_cast<std::size_t>(lead.Follow))
            return false;
        std::uint32_t code = lead.Bits;
        for (int k = 1; k <= lead.Follow; ++k) {
            const auto byte = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if (!IsContinuation(byte)) return false;
            // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29
            // = 0xE9.
            code = (code << 6) | (byte & 0x3Fu);
        }
        const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
        // C0 80 decodes to 0, below the 0x80 a two-byte sequence must reach; F4 90 80 80 decodes
        // to 0x110000, past the last code point.
        if (code < lead.Smallest || surrogate || code > 0x10FFFF) return false;
        i += 1 + static_cast<std::size_t>(lead.Follow);
    }
    return true;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string text;
    // A byte becomes at most two, so the text never has to grow.
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
            continue;
        }
        // 0xE9 becomes C3 A9: the top two bits go in the lead, the low six in the continuation.
        text += static_cast<char>(0xC0 | (byte >> 6));
        text += static_cast<char>(0x80 | (byte & 0x3F));
    }
    return text;
}

std::string LineToUtf8(std::string_view line) {
    return IsValidUtf8(line) ? std::string(line) : Latin1ToUtf8(line);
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
