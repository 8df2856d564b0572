#pragma once

#include <cstdint>
#include <random>

namespace karbules {

// The source of chance for picking; tests hand in their own.
class TRandom {
public:
    virtual ~TRandom() = default;
    // A uniform integer r with 0 <= r < bound; 0 when bound is 0 or less.
    virtual std::int32_t Below(std::int32_t bound) = 0;
};

// A uniform integer r with 0 <= r < bound from the engine's raw output, with
// no bias; bound 0 stands for 2^64, the engine's whole range. The engine's
// output is fixed by the C++ standard, the standard distributions'
// algorithms are not: drawing here keeps one seed's picks the same on every
// system and library.
std::uint64_t UniformBelow(std::mt19937_64& engine, std::uint64_t bound);

class TMersenneRandom final : public TRandom {
public:
    explicit TMersenneRandom(std::uint64_t seed) : FEngine(seed) {}
    std::int32_t Below(std::int32_t bound) override {
        if (bound <= 0) return 0;
        return static_cast<std::int32_t>(UniformBelow(FEngine, static_cast<std::uint64_t>(bound)));
    }

private:
    std::mt19937_64 FEngine;
};

// A seed from the time of day, taken once when the program starts.
std::uint64_t SeedFromClock();

} // namespace karbules
