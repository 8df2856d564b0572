#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace karbules {

// The one line rule of karbule, index, list and settings files: a line ends
// at CR LF, at a lone CR or at a lone LF, and a CR LF cut between two reads
// still counts once. A line end at the very end of the text opens no further
// line. Every other byte, 0x1A included, is ordinary; 0x00 is ordinary too
// unless the caller says it ends the text (TTextEnd). Everything that splits
// text into lines does it through this file: the byte helpers and the line
// cursor below, or the bit masks, 64 bytes to a word (bit i of word w stands
// for byte 64w + i), with which callers count and find line ends a word at a
// time instead of a byte at a time.

// Where text ends: at its last byte, or also at its first byte 0x00, as the
// rule of string lists has it.
enum class TTextEnd { AtLastByte, AtNul };

// The number of bytes of data that are text under textEnd.
inline std::size_t TextSize(const char* data, std::size_t size, TTextEnd textEnd) {
    if (textEnd == TTextEnd::AtLastByte || size == 0) return size;
    const void* nul = std::memchr(data, '\0', size);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - data) : size;
}

inline bool IsLineEndByte(char c) {
    return c == '\r' || c == '\n';
}

// The position of the first CR or LF in data, or size when there is none.
std::size_t FindLineEnd(const char* data, std::size_t size);

// The start of the line after the line end at data[at], a CR or LF: past the
// LF too when it follows a CR. At the end of the bytes (at == size, a last
// line without its end) it is size.
inline std::size_t AfterLineEnd(const char* data, std::size_t at, std::size_t size) {
    if (at >= size) return size;
    return data[at] == '\r' && at + 1 < size && data[at + 1] == '\n' ? at + 2 : at + 1;
}

// What the bytes before a block leave to the next one. The default is the
// state at the start of a file, or at any line start.
struct TScanCarry {
    bool AfterCr = false;     // the last byte was a CR: an LF next belongs to it
    bool AtLineStart = true;  // the next byte begins a line
    bool PercentLine = false; // the line so far is exactly "%"
};

// The state after the line end byte c.
inline TScanCarry CarryAfterLineEnd(char c) {
    TScanCarry carry;
    carry.AfterCr = c == '\r';
    return carry;
}

// How many bytes at the start of data still belong to the line end before
// them: the LF of a CR LF whose CR ended the bytes before (1), or none (0).
inline std::size_t LineEndLeftover(const char* data, std::size_t size, const TScanCarry& carry) {
    return carry.AfterCr && size > 0 && data[0] == '\n' ? 1 : 0;
}

// The lines of text held whole in memory, one at a time.
class TLineCursor {
public:
    TLineCursor(const char* data, std::size_t size, TTextEnd textEnd)
        : FData(data), FSize(TextSize(data, size, textEnd)) {}

    // False at the end of the text; otherwise the next line, without its end.
    bool Next(std::string_view& line) {
        if (FPos >= FSize) return false;
        const std::size_t n = FindLineEnd(FData + FPos, FSize - FPos);
        line = std::string_view(FData + FPos, n);
        FPos = AfterLineEnd(FData, FPos + n, FSize);
        return true;
    }

private:
    const char* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

enum class TScanKernel { Scalar, Sse2, Avx2 };

// Bytes per mask word.
inline constexpr std::size_t ScanWordBytes = 64;

inline constexpr std::size_t ScanWords(std::size_t bytes) {
    return (bytes + ScanWordBytes - 1) / ScanWordBytes;
}

// Fills ScanWords(size) words of each mask. lineEnds marks the byte that ends
// a line (the CR of a CR LF); separators marks the line end of each line that
// is exactly "%". Bits past size are clear. The carry goes in as the state
// before data and comes out as the state after it.
void ClassifyBytes(const char* data, std::size_t size, TScanCarry& carry, std::uint64_t* lineEnds,
                   std::uint64_t* separators);

// The same through one chosen kernel; the kernel must be available.
void ClassifyBytesWith(TScanKernel kernel, const char* data, std::size_t size, TScanCarry& carry,
                       std::uint64_t* lineEnds, std::uint64_t* separators);

bool KernelAvailable(TScanKernel kernel);
// The widest kernel this processor runs, chosen once.
TScanKernel BestKernel();
const char* KernelName(TScanKernel kernel);

// The number of set bits, inline: without a popcount instruction in the
// baseline, std::popcount becomes a call into the runtime.
inline unsigned CountBits(std::uint64_t word) {
    word = word - ((word >> 1) & 0x5555555555555555ull);
    word = (word & 0x3333333333333333ull) + ((word >> 2) & 0x3333333333333333ull);
    word = (word + (word >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return static_cast<unsigned>((word * 0x0101010101010101ull) >> 56);
}

// The position of bit n (0-based) among the set bits of word; it must exist.
int NthSetBit(std::uint64_t word, unsigned n);

} // namespace karbules
