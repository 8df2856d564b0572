/*
 * Checks how a selection of index files becomes a weighted list in the settings file and how that
 * list is read back. A file's size is its number of lines; LiftToFloor raises small sizes to a
 * floor at the cost of larger ones and keeps the sum. SelectKarbuleFiles stores the running sums
 * of those weights, so the last sum equals the total, and LoadFileList restores them as text. The
 * weight tests work on plain numbers, while the fixture tests compare the settings file itself,
 * including that a refused selection leaves it untouched.
 */
#include "pick/FileList.h"

#include "TestFiles.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// One row of the table: sizes in, weights out, in the same order. The name becomes part of the
// test's name, so it must be unique and hold no spaces or punctuation.
struct TWeightCase {
    const char* name;
    std::vector<std::int64_t> lines;
    std::vector<std::int64_t> weights;
};

class Weights : public ::testing::TestWithParam<TWeightCase> {};

// Up to twenty files the floor is a twentieth of the total, rounded down. For 100, 50 and 2 the
// total is 152 and the floor 7, so the last file gains 5 and the first falls to 95. With a total
// of 15 the floor is 0 and nothing moves.
TEST_P(Weights, SmallFilesAreLiftedToTheFloorByTheLargest) {
    const auto& lines = GetParam().lines;
    const auto total = std::accumulate(lines.begin(), lines.end(), std::int64_t{0});
    EXPECT_EQ(LiftToFloor(lines, total), GetParam().weights);
}

// count copies of value, then the rest.
std::vector<std::int64_t> Many(std::size_t count, std::int64_t value,
                               std::vector<std::int64_t> rest = {}) {
    std::vector<std::int64_t> v(count, value);
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Weights,
    ::testing::Values(TWeightCase{"OneSmall", {100, 50, 2}, {95, 50, 7}},
                      TWeightCase{"TieGivesFromTheFirst", {40, 40, 1}, {37, 40, 4}},
                      TWeightCase{"TotalBelow20HasNoFloor", {10, 5}, {10, 5}},
                      TWeightCase{"SingleFile", {3}, {3}},
                      TWeightCase{"OneLargeGivesThrice", {1000, 10, 10, 10}, {877, 51, 51, 51}},
                      TWeightCase{"EmptyIndexLifted", {0, 100}, {5, 95}},
                      // Twenty files: still 5 % (119 / 20 is 5), each lift from the largest.
                      TWeightCase{"TwentyFilesFivePercent", Many(19, 1, {100}), Many(19, 5, {24})},
                      // More files: half an even share, 120 / 42 = 2; the 20 lifted by 1
                      // each cost the large file 20.
                      TWeightCase{"TwentyOneFilesHalfAnEvenShare", Many(20, 1, {100}),
                                  Many(20, 2, {80})},
                      TWeightCase{"LargeFirst",
                                  {100, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                  {80, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
                      // 420 / 42 = 10: nothing is below the floor, nothing changes.
                      TWeightCase{"TwentyOneOf20", Many(21, 20), Many(21, 20)},
                      // 71 / 42 = 1: no file is below the floor.
                      TWeightCase{"TinyTotalNoLift", Many(20, 1, {51}), Many(20, 1, {51})},
                      // Floor 1,590 / 42 = 37: the ten 1s lifted by 36 cost 360, taken from
                      // what stands above the floor (21 of each 58, 963 of the 1,000) in
                      // proportion: 813 of 1,173 is kept, 14 of each 21, 667 of the 963.
                      // Rounding down leaves 6, one each to the largest remainders (the
                      // 58s', then the first of them).
                      TWeightCase{"InProportion", Many(10, 1, Many(10, 58, {1000})),
                                  Many(10, 37, Many(6, 52, Many(4, 51, {704})))}),
    [](const auto& info) { return std::string(info.param.name); });

// Past twenty files, for any sizes: every weight at least 1 and at least the
// floor, a larger file never weighed less than a smaller one, the files
// below the floor lifted to it, and the total kept.
TEST(WeightsOfManyFiles, FollowTheSizesForAnySelection) {
    // The fixed seed gives the same sizes on each run, so a round named in a failure can be
    // repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        // From 21 to 320 files, which keeps each round past the twenty-file limit where the floor
        // changes from a twentieth to half an even share.
        const std::size_t n = 21 + random() % 300;
        std::vector<std::int64_t> lines;
        for (std::size_t i = 0; i < n; ++i) // most files small, a few large
            lines.push_back(random() % 4 == 0 ? 1 + random() % 20000 : 1 + random() % 30);
        const auto total = std::accumulate(lines.begin(), lines.end(), std::int64_t{0});
        // With at least 21 files the divisor 2 * n is at least 42, so the second term is the one
        // that counts here. The minimum states the rule for fewer files as well.
        const std::int64_t floor = std::min<std::int64_t>(total / 20, total / (2 * n));
        const auto weights = LiftToFloor(lines, total);
        SCOPED_TRACE("round " + std::to_string(round));
        // The size must be right before the loop below indexes weights by position, hence an
        // assertion that stops the test.
        ASSERT_EQ(weights.size(), n);
        EXPECT_EQ(std::accumulate(weights.begin(), weights.end(), std::int64_t{0}), total);
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_GE(weights[i], std::max<std::int64_t>(floor, 1)) << i;
            // A file exactly at the floor stays there, so equality belongs to this case. Sizes
            // start at 1, so a floor of 0 would never enter it.
            if (lines[i] <= floor) {
                ASSERT_EQ(weights[i], floor) << i;
            }
        }
        // Ordered by size, the weights never fall.
        std::vector<std::size_t> bySize(n);
        std::iota(bySize.begin(), bySize.end(), 0);
        std::sort(bySize.begin(), bySize.end(),
                  [&](std::size_t a, std::size_t b) { return lines[a] < lines[b]; });
        // Files of equal size may differ by one in weight, because the units left by rounding go
        // to some of them and not to others. So a weight is compared with the heaviest of the
        // strictly smaller files, not with its neighbour in the sorted order.
        std::int64_t heaviestSmaller = 0; // of the files smaller than the group at k
        std::int64_t heaviestSoFar = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t file = bySize[k];
            // A larger size starts a new group. Only then do the weights seen so far all belong to
            // smaller files and become the bound.
            if (k > 0 && lines[file] > lines[bySize[k - 1]]) heaviestSmaller = heaviestSoFar;
            ASSERT_GE(weights[file], heaviestSmaller) << lines[file];
            heaviestSoFar = std::max(heaviestSoFar, weights[file]);
        }
    }
}

// The shape of a distribution's folder of saying files: 43 files, many of a
// few karbules, some of hundreds, the largest of 1,250.
TEST(WeightsOfManyFiles, TheLargestOfFortyThreeFilesWeighsMost) {
    const std::vector<std::int64_t> lines = {
        1,   1,   1,   2,   3,   5,   8,   12,  17,  25,  31,   40,   48,  60,  75,
        90,  110, 130, 150, 180, 200, 230, 260, 300, 340, 380,  420,  460, 500, 540,
        580, 620, 660, 700, 740, 780, 820, 860, 900, 950, 1000, 1100, 1250};
    ASSERT_EQ(lines.size(), 43u);
    const auto total = std::accumulate(lines.begin(), lines.end(), std::int64_t{0});
    // The total is 15,579, so half an even share is 15,579 / 86 = 181. A floor of a twentieth
    // would be 778, and 43 files of that weight would need 33,454, more than there is to share
    // out.
    const auto weights = LiftToFloor(lines, total);
    const auto largest = std::max_element(weights.begin(), weights.end());
    // max_element returns the first maximum, so index 42 also shows that no earlier file ties with
    // the largest.
    EXPECT_EQ(largest - weights.begin(), 42);
    EXPECT_GT(*largest, weights[41]);
    for (const auto w : weights)
        EXPECT_GT(w, 0);
    // The one-karbule files are lifted, to half an even share.
    EXPECT_EQ(weights[0], total / 86);
    EXPECT_GT(weights[0], 1);
}

// The second argument limits the search: with 3 the 10 at the end is not seen. An empty range also
// gives 0, so a caller can't take the result as proof that an element exists. The negative values
// show that the search can't start from a maximum of 0.
TEST(IndexOfLargest, FirstOfTheLargestAndZeroForNone) {
    EXPECT_EQ(IndexOfLargest({3, 9, 9, 1}, 4), 1);
    EXPECT_EQ(IndexOfLargest({3, 9, 9, 10}, 3), 1);
    EXPECT_EQ(IndexOfLargest({}, 0), 0);
    EXPECT_EQ(IndexOfLargest({-5, -2}, 2), 1);
}

// Supplies index files with a chosen number of lines and a settings path that does not exist until
// a test writes it. The folder must be declared before the path, since members are initialized in
// that order and the path is built from the folder.
class SelectFiles : public ::testing::Test {
protected:
    // Writes the odd numbers 1, 3, 5 and so on, one to a line, and returns the full path. The
    // tests depend on the number of lines, which is the file's size before weighting.
    std::string IndexOfLines(const std::string& name, int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += std::to_string(i * 2 + 1) + "\r\n";
        WriteBytes(dir.File(name), text);
        return dir.File(name);
    }
    test::TTempDir dir;
    std::string ini = dir.File("Karbules.ini");
};

TEST_F(SelectFiles, StoresListValuesAndTotalInTheirOrder) {
    const auto a = IndexOfLines("a.ndx", 100);
    const auto b = IndexOfLines("b.ndx", 50);
    const auto c = IndexOfLines("c.ndx", 2);
    TIniFile settings(ini);
    const auto list = SelectKarbuleFiles(settings, {a, b, c});
    EXPECT_EQ(list.IndexFiles, (TStringList{a, b, c}));
    // The weights are 95, 50 and 7 after the lift, so the running sums are 95, 95 + 50 = 145 and
    // 145 + 7 = 152.
    EXPECT_EQ(list.CumulativeValues, (TStringList{"95", "145", "152"}));
    EXPECT_EQ(list.TotalKarbules, 152);
    // The bytes are compared while settings is still in scope, so the selection must have reached
    // the disk without waiting for the object to be destroyed. Key order is part of the check.
    EXPECT_EQ(ReadBytes(ini), "[General]\r\nCount=3\r\nValue0=95\r\nFile0=" + a +
                                  "\r\nValue1=145\r\nFile1=" + b + "\r\nValue2=152\r\nFile2=" + c +
                                  "\r\nTotal karbules=152\r\n");
    // Starts with text in it to show that a clean load empties the warning and does not merely
    // leave it alone.
    std::string warning = "x";
    const auto loaded = LoadFileList(TIniFile(ini), &warning);
    EXPECT_EQ(loaded.IndexFiles, list.IndexFiles);
    EXPECT_EQ(loaded.CumulativeValues, list.CumulativeValues);
    EXPECT_EQ(loaded.TotalKarbules, 152);
    EXPECT_EQ(warning, "");
}

TEST_F(SelectFiles, FewerFilesLeaveTheHigherKeysUnread) {
    const auto a = IndexOfLines("a.ndx", 10);
    const auto b = IndexOfLines("b.ndx", 5);
    TIniFile settings(ini);
    SelectKarbuleFiles(settings, {a, b});
    // The second selection sets Count to 1 and rewrites pair 0, but the old File1 stays in the
    // file. Count is what keeps that leftover out of the loaded list.
    SelectKarbuleFiles(settings, {b});
    const auto text = ReadBytes(ini);
    EXPECT_NE(text.find("File1=" + b), std::string::npos);
    const auto loaded = LoadFileList(TIniFile(ini), nullptr);
    EXPECT_EQ(loaded.IndexFiles, TStringList{b});
    EXPECT_EQ(loaded.CumulativeValues, TStringList{"5"});
    EXPECT_EQ(loaded.TotalKarbules, 5);
}

TEST_F(SelectFiles, UnreadableIndexFileChangesNothing) {
    const auto a = IndexOfLines("a.ndx", 10);
    TIniFile settings(ini);
    SelectKarbuleFiles(settings, {a});
    const auto before = ReadBytes(ini);
    try {
        // The readable file comes first, so the failure occurs partway through the selection. The
        // unchanged bytes show that nothing is stored for the first file before the second has
        // failed.
        SelectKarbuleFiles(settings, {a, dir.File("gone.ndx")});
        FAIL() << "no error";
    } catch (const EKarbuleError& e) {
        EXPECT_NE(std::string(e.what()).find(dir.File("gone.ndx")), std::string::npos);
    }
    EXPECT_EQ(ReadBytes(ini), before);
}

TEST_F(SelectFiles, MoreThanTheTableHoldsIsRefusedAndChangesNothing) {
    const auto a = IndexOfLines("a.ndx", 1);
    TIniFile settings(ini);
    // Exactly the limit is accepted, and the same path may be repeated; duplicates are neither
    // merged nor refused.
    EXPECT_NO_THROW(SelectKarbuleFiles(settings, std::vector<std::string>(MaxIndexFiles, a)));
    const auto before = ReadBytes(ini);
    EXPECT_THROW(SelectKarbuleFiles(settings, std::vector<std::string>(MaxIndexFiles + 1, a)),
                 EKarbuleError);
    EXPECT_EQ(ReadBytes(ini), before);
}

TEST_F(SelectFiles, LoadingReadsOnlyCountPairsWithErrorTextForMissingOnes) {
    // File2, Value1 and the total are missing. Each gap is filled on its own, so the two lists
    // keep equal length and positions still match, and a missing total reads as -1. Pair 5 lies
    // beyond Count and is ignored.
    WriteBytes(ini, "[General]\nCount=3\nFile0=/a.ndx\nValue0=1\nFile1=/b.ndx\nValue2=9\n"
                    "File5=/f.ndx\nValue5=5\n");
    const auto list = LoadFileList(TIniFile(ini), nullptr);
    EXPECT_EQ(list.IndexFiles, (TStringList{"/a.ndx", "/b.ndx", "<Error>"}));
    EXPECT_EQ(list.CumulativeValues, (TStringList{"1", "<Error>", "9"}));
    EXPECT_EQ(list.TotalKarbules, -1);
    // A negative count gives an empty list even though pair 0 is present.
    WriteBytes(ini, "[General]\nCount=-3\nFile0=/a.ndx\nValue0=1\n");
    EXPECT_TRUE(LoadFileList(TIniFile(ini), nullptr).IndexFiles.empty());
}

TEST_F(SelectFiles, AHugeCountIsBoundedAndSaysSo) {
    // The count comes from a text file and can't be used as a size unchecked. The list is cut to
    // the limit, pair 0 is still read, and the warning names both the count found and the settings
    // file.
    WriteBytes(ini, "[General]\nCount=50000000\nFile0=/a.ndx\nValue0=1\n");
    std::string warning;
    const auto list = LoadFileList(TIniFile(ini), &warning);
    EXPECT_EQ(list.IndexFiles.size(), static_cast<std::size_t>(MaxIndexFiles));
    EXPECT_EQ(list.IndexFiles[0], "/a.ndx");
    EXPECT_NE(warning.find("50000000"), std::string::npos);
    EXPECT_NE(warning.find(ini), std::string::npos);
}

} // namespace
} // namespace karbules
