#pragma once

#include <cstddef>
#include <cstdint>

namespace karbules {

// The one line rule of karbule, index and list files: a line ends at CR LF,
// at a lone CR or at a lone LF; every other byte, 0x00 and 0x1A included, is
// ordinary. The scanner turns bytes into bit masks, 64 bytes to a word (bit i
// of word w stands for byte 64w + i), so that callers count and find line
// ends a word at a time instead of a byte at a time.

// What the bytes before a block leave to the next one. The default is the
// state at the start of a file, or at any line start.
struct TScanCarry {
    bool AfterCr = false;     // the last byte was a CR: an LF next belongs to it
    bool AtLineStart = true;  // the next byte begins a line
    bool PercentLine = false; // the line so far is exactly "%"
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

// The position of the first CR or LF in data, or size when there is none.
std::size_t FindLineEnd(const char* data, std::size_t size);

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
