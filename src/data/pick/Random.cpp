#include "pick/Random.h"

#include <chrono>

namespace karbules {

namespace {

struct TWide {
    std::uint64_t High;
    std::uint64_t Low;
};

// The full 128-bit product of two 64-bit numbers, in standard C++.
TWide Multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t Half = 0xffffffffu;
    const std::uint64_t aLow = a & Half, aHigh = a >> 32;
    const std::uint64_t bLow = b & Half, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (highLow & Half) + (lowHigh & Half);
    return {aHigh * bHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & Half)};
}

} // namespace

// Lemire's multiply-and-shift: the high half of word * bound is uniform over
// [0, bound) once the low half is not below 2^64 mod bound, which is
// rejected; a division is needed only when the low half is small.
std::uint64_t UniformBelow(std::mt19937_64& engine, std::uint64_t bound) {
    if (bound == 0) return engine();
    TWide product = Multiply(engine(), bound);
    if (product.Low < bound) {
        const std::uint64_t threshold = (0 - bound) % bound;
        while (product.Low < threshold)
            product = Multiply(engine(), bound);
    }
    return product.High;
}

std::uint64_t SeedFromClock() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace karbules
