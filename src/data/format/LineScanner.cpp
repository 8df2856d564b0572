/*
 * Works out with shifts on 64-bit masks which bytes end a line and which of those end a line
 * holding only "%". The kernels differ in how they compare bytes to build the CR, LF and percent
 * masks; all hand these to one combining step, and the vector kernels leave a last partial word to
 * the scalar one. The carry takes the state from word to word and from call to call. The widest
 * kernel the processor runs is picked once and called through a pointer.
 */
#include "format/LineScanner.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KARBULES_X86 1
#endif

namespace karbules {

namespace {

// The carry as whole words, so that a kernel's loop keeps it in registers
// instead of storing three flags for every word.
struct TWordCarry {
    // Each is 0 or 1, so it can be ORed straight into bit 0 of a mask.
    std::uint64_t AfterCr, AtLineStart, PercentLine;

    explicit TWordCarry(const TScanCarry& carry)
        : AfterCr(carry.AfterCr), AtLineStart(carry.AtLineStart), PercentLine(carry.PercentLine) {}
    void Store(TScanCarry& carry) const {
        carry.AfterCr = AfterCr != 0;
        carry.AtLineStart = AtLineStart != 0;
        carry.PercentLine = PercentLine != 0;
    }
};

// Turns one word's byte masks into line ends and separators, and leaves the
// carry as the byte at lastBit (the word's last real byte) leaves it.
inline void Combine(std::uint64_t cr, std::uint64_t lf, std::uint64_t percent, unsigned lastBit,
                    TWordCarry& carry, std::uint64_t& lineEnds, std::uint64_t& separators) {
    // For "a\r\n%\n" the CR is bit 1, the LFs bits 2 and 4, the percent bit 3. The LF at bit 2
    // follows the CR and drops out, so lineEnds has bits 1 and 4; the percent stands at a start,
    // so separators has bit 4.
    const std::uint64_t lineBytes = cr | lf;
    // An LF right after a CR is the second half of a CR LF.
    lineEnds = cr | (lf & ~((cr << 1) | carry.AfterCr));
    // The place between a CR and its LF counts as a start too, which changes nothing: the byte
    // there is an LF, not a percent.
    const std::uint64_t starts = (lineBytes << 1) | carry.AtLineStart;
    const std::uint64_t percentAtStart = percent & starts;
    separators = lineEnds & ((percentAtStart << 1) | carry.PercentLine);
    // The left shifts above push the last byte's bit out of a full word, so it is taken from the
    // unshifted masks and enters the next word at bit 0.
    carry.AfterCr = (cr >> lastBit) & 1;
    carry.AtLineStart = (lineBytes >> lastBit) & 1;
    carry.PercentLine = (percentAtStart >> lastBit) & 1;
}

// Also finishes the tail for the vector kernels. With size 0 it writes no mask and leaves the
// carry as it was.
void ClassifyScalar(const char* data, std::size_t size, TScanCarry& scanCarry,
                    std::uint64_t* lineEnds, std::uint64_t* separators) {
    TWordCarry carry(scanCarry);
    for (std::size_t at = 0; at < size; at += ScanWordBytes) {
        // A size of 130 gives words of 64, 64 and 2 bytes; n is at least 1 here, so n - 1 below
        // cannot wrap.
        const std::size_t n = size - at < ScanWordBytes ? size - at : ScanWordBytes;
        std::uint64_t cr = 0, lf = 0, percent = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = data[at + i];
            // Widened before the shift, since i goes up to 63.
            cr |= std::uint64_t{c == '\r'} << i;
            lf |= std::uint64_t{c == '\n'} << i;
            percent |= std::uint64_t{c == '%'} << i;
        }
        const std::size_t w = at / ScanWordBytes;
        Combine(cr, lf, percent, static_cast<unsigned>(n - 1), carry, lineEnds[w], separators[w]);
    }
    carry.Store(scanCarry);
}

#ifdef KARBULES_X86

void ClassifySse2(const char* data, std::size_t size, TScanCarry& scanCarry,
                  std::uint64_t* lineEnds, std::uint64_t* separators) {
    TWordCarry carry(scanCarry);
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    const __m128i percents = _mm_set1_epi8('%');
    const std::size_t words = size / ScanWordBytes;
    for (std::size_t w = 0; w < words; ++w) {
        const char* p = data + w * ScanWordBytes;
        std::uint64_t cr = 0, lf = 0, percent = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
            const auto mask = [&](__m128i c) {
                // One bit for each of 16 bytes, widened first because the last quarter is shifted
                // by 48.
                return std::uint64_t{
                           static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, c)))}
                       << (16 * k);
            };
            cr |= mask(crs);
            lf |= mask(lfs);
            percent |= mask(percents);
        }
        Combine(cr, lf, percent, 63, carry, lineEnds[w], separators[w]);
    }
    // Must come before the tail call, which reads its starting state from scanCarry. Of 200 bytes
    // the loop takes three words and the scalar kernel the last 8 bytes.
    carry.Store(scanCarry);
    const std::size_t done = words * ScanWordBytes;
    ClassifyScalar(data + done, size - done, scanCarry, lineEnds + words, separators + words);
}

// The casts to 32 bits without sign matter: a match in byte 31 makes the int negative, and
// widening it directly would set the whole upper half.
__attribute__((target("avx2"))) inline std::uint64_t Mask64(__m256i low, __m256i high, __m256i c) {
    const auto lowBits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, c)));
    const auto highBits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, c)));
    return std::uint64_t{lowBits} | (std::uint64_t{highBits} << 32);
}

// The target attribute lets just this function and Mask64 use AVX2 while the rest still runs on
// processors without it, so it may be called only where AVX2 was detected.
__attribute__((target("avx2"))) void ClassifyAvx2(const char* data, std::size_t size,
                                                  TScanCarry& scanCarry, std::uint64_t* lineEnds,
                                                  std::uint64_t* separators) {
    TWordCarry carry(scanCarry);
    const __m256i crs = _mm256_set1_epi8('\r');
    const __m256i lfs = _mm256_set1_epi8('\n');
    const __m256i percents = _mm256_set1_epi8('%');
    const std::size_t words = size / ScanWordBytes;
    for (std::size_t w = 0; w < words; ++w) {
        const char* p = data + w * ScanWordBytes;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
        Combine(Mask64(low, high, crs), Mask64(low, high, lfs), Mask64(low, high, percents), 63,
                carry, lineEnds[w], separators[w]);
    }
    carry.Store(scanCarry);
    const std::size_t done = words * ScanWordBytes;
    ClassifyScalar(data + done, size - done, scanCarry, lineEnds + words, separators + words);
}

#endif

using TClassify = void (*)(const char*, std::size_t, TScanCarry&, std::uint64_t*, std::uint64_t*);

TClassify KernelFunction(TScanKernel kernel) {
    switch (kernel) {
#ifdef KARBULES_X86
    case TScanKernel::Avx2:
        return &ClassifyAvx2;
    case TScanKernel::Sse2:
        return &ClassifySse2;
#endif
    // Takes Scalar and, where the vector kernels are not built, their names as well. Nothing here
    // asks whether the processor can run the kernel.
    default:
        return &ClassifyScalar;
    }
}

TScanKernel DetectKernel() {
#ifdef KARBULES_X86
    // The compiler's check also asks the system whether it saves the wide
    // registers, not only the processor whether it has them.
    if (__builtin_cpu_supports("avx2")) return TScanKernel::Avx2;
    return TScanKernel::Sse2;
#else
    return TScanKernel::Scalar;
#endif
}

// Set while this file's globals are initialized, so initializers of globals in other files must
// not rely on ClassifyBytes.
const TClassify BestClassify = KernelFunction(BestKernel());

} // namespace

TScanKernel BestKernel() {
    // A local static, so the answer is ready for whoever asks first, BestClassify's initializer
    // included.
    static const TScanKernel best = DetectKernel();
    return best;
}

bool KernelAvailable(TScanKernel kernel) {
    switch (kernel) {
    case TScanKernel::Scalar:
        return true;
    case TScanKernel::Sse2:
        // Every x86 build reports at least SSE2, and a processor with AVX2 runs SSE2 too.
        return BestKernel() != TScanKernel::Scalar;
    case TScanKernel::Avx2:
        return BestKernel() == TScanKernel::Avx2;
    }
    return false;
}

const char* KernelName(TScanKernel kernel) {
    switch (kernel) {
    case TScanKernel::Scalar:
        return "scalar";
    case TScanKernel::Sse2:
        return "SSE2";
    case TScanKernel::Avx2:
        return "AVX2";
    }
    return "?";
}

void ClassifyBytes(const char* data, std::size_t size, TScanCarry& carry, std::uint64_t* lineEnds,
                   std::uint64_t* separators) {
    BestClassify(data, size, carry, lineEnds, separators);
}

void ClassifyBytesWith(TScanKernel kernel, const char* data, std::size_t size, TScanCarry& carry,
                       std::uint64_t* lineEnds, std::uint64_t* separators) {
    KernelFunction(kernel)(data, size, carry, lineEnds, separators);
}

std::size_t FindLineEnd(const char* data, std::size_t size) {
    std::size_t i = 0;
#ifdef KARBULES_X86
    const __m128i crs = _mm_set1_epi8('\r');
    const __m128i lfs = _mm_set1_epi8('\n');
    // Loads only whole blocks of 16 inside size, so no byte past the data is read. With 20 bytes
    // and an LF at 18, the first block finds nothing and the byte loop goes from 16 to 18.
    for (; i + 16 <= size; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, crs), _mm_cmpeq_epi8(v, lfs)));
        if (mask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
#endif
    while (i < size && data[i] != '\r' && data[i] != '\n')
        ++i;
    return i;
}

// Each step clears the lowest set bit: for binary 10110 and n = 1, bit 1 goes and the answer is 2.
// With too few set bits the result would be 64, which is no position in the word.
int NthSetBit(std::uint64_t word, unsigned n) {
    for (; n > 0; --n)
        word &= word - 1;
    return std::countr_zero(word);
}

} // namespace karbules
