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

class TMersenneRandom final : public TRandom {
public:
    explicit TMersenneRandom(std::uint64_t seed) : FEngine(seed) {}
    std::int32_t Below(std::int32_t bound) override {
        if (bound <= 0) return 0;
        return std::uniform_int_distribution<std::int32_t>(0, bound - 1)(FEngine);
    }

private:
    std::mt19937_64 FEngine;
};

// A seed from the time of day, taken once when the program starts.
std::uint64_t SeedFromClock();

} // namespace karbules
