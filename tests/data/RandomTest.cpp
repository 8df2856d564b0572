#include "pick/Random.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace karbules {
namespace {

std::vector<std::uint64_t> Draws(std::uint64_t seed, std::uint64_t bound, int count) {
    std::mt19937_64 engine(seed);
    std::vector<std::uint64_t> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(UniformBelow(engine, bound));
    return draws;
}

// The draw is ours over an engine the standard fixes, so these numbers are
// what every system and library gives: one seed, the same picks.
struct TSeedCase {
    std::uint64_t Seed;
    std::uint64_t Bound;
    std::vector<std::uint64_t> Expected;
};

class FixedSeed : public testing::TestWithParam<TSeedCase> {};

TEST_P(FixedSeed, GivesTheSameDrawsEverywhere) {
    const auto& c = GetParam();
    EXPECT_EQ(Draws(c.Seed, c.Bound, static_cast<int>(c.Expected.size())), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Random, FixedSeed,
    testing::Values(TSeedCase{2026, 10, {3, 6, 4, 7, 2}},
                    TSeedCase{2026, 2147483647, {681817759, 1405221534, 1040663799}},
                    // Words are rejected for this bound.
                    TSeedCase{2026,
                              (std::uint64_t{1} << 63) + 1,
                              {2928384980733900950u, 6035380538124985860u, 4469616987338921320u}},
                    TSeedCase{2026, 0, {5856769961467801901u, 12070761076249971720u}}));

TEST(Random, TheDrawFollowsTheEngineExactlyWhereNoWordIsRejected) {
    std::mt19937_64 engine(99), twin(99);
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t word = twin();
        // A power of two takes the word's top bits.
        EXPECT_EQ(UniformBelow(engine, std::uint64_t{1} << 32), word >> 32);
    }
    // The largest bound rejects only the word 0 and answers word - 1: the
    // carries of the wide product are right.
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t word = twin();
        ASSERT_NE(word, 0u);
        EXPECT_EQ(UniformBelow(engine, std::numeric_limits<std::uint64_t>::max()), word - 1);
    }
}

TEST(Random, RejectedWordsAreDrawnAgainNotFoldedIn) {
    std::mt19937_64 engine(2026), twin(2026);
    // About half of all words lie in the rejected part for this bound.
    const std::uint64_t bound = (std::uint64_t{1} << 63) + 1;
    constexpr int Draws = 20;
    for (int i = 0; i < Draws; ++i)
        EXPECT_LT(UniformBelow(engine, bound), bound);
    int used = 0;
    while (!(twin == engine) && used < 1000) {
        twin();
        ++used;
    }
    EXPECT_GT(used, Draws + 5) << Draws << " draws took " << used << " words";
    EXPECT_LT(used, 1000);
}

TEST(Random, BelowKeepsToItsRange) {
    TMersenneRandom random(5);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(random.Below(1), 0);
    EXPECT_EQ(random.Below(0), 0);
    EXPECT_EQ(random.Below(-3), 0);
    std::vector<int> counts(6);
    for (int i = 0; i < 60000; ++i) {
        const std::int32_t r = random.Below(6);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        ++counts[static_cast<std::size_t>(r)];
    }
    // Six times 10,000 expected; a bias of the low or high half would miss.
    for (const int count : counts) {
        EXPECT_GT(count, 9500);
        EXPECT_LT(count, 10500);
    }
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t r = random.Below(most);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, most);
    }
}

} // namespace
} // namespace karbules
