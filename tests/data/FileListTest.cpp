#include "pick/FileList.h"

#include "TestFiles.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"

#include <gtest/gtest.h>
#include <numeric>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

struct TWeightCase {
    const char* name;
    std::vector<std::int64_t> lines;
    std::vector<std::int64_t> weights;
};

class Weights : public ::testing::TestWithParam<TWeightCase> {};

TEST_P(Weights, SmallFilesAreLiftedToTheFloorByTheLargest) {
    const auto& lines = GetParam().lines;
    const auto total = std::accumulate(lines.begin(), lines.end(), std::int64_t{0});
    EXPECT_EQ(LiftToFloor(lines, total), GetParam().weights);
}

std::vector<std::int64_t> TwentyOneOf20Lifted() {
    std::vector<std::int64_t> w(21, 20);
    w[20] = 21;
    return w;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Weights,
    ::testing::Values(TWeightCase{"OneSmall", {100, 50, 2}, {95, 50, 7}},
                      TWeightCase{"TieGivesFromTheFirst", {40, 40, 1}, {37, 40, 4}},
                      TWeightCase{"TotalBelow20HasNoFloor", {10, 5}, {10, 5}},
                      TWeightCase{"SingleFile", {3}, {3}},
                      TWeightCase{"OneLargeGivesThrice", {1000, 10, 10, 10}, {877, 51, 51, 51}},
                      TWeightCase{"TwentyOneOf20", std::vector<std::int64_t>(21, 20),
                                  TwentyOneOf20Lifted()},
                      TWeightCase{"EmptyIndexLifted", {0, 100}, {5, 95}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexOfLargest, FirstOfTheLargestAndZeroForNone) {
    EXPECT_EQ(IndexOfLargest({3, 9, 9, 1}, 4), 1);
    EXPECT_EQ(IndexOfLargest({3, 9, 9, 10}, 3), 1);
    EXPECT_EQ(IndexOfLargest({}, 0), 0);
    EXPECT_EQ(IndexOfLargest({-5, -2}, 2), 1);
}

class SelectFiles : public ::testing::Test {
protected:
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
    EXPECT_EQ(list.CumulativeValues, (TStringList{"95", "145", "152"}));
    EXPECT_EQ(list.TotalKarbules, 152);
    EXPECT_EQ(ReadBytes(ini), "[General]\r\nCount=3\r\nValue0=95\r\nFile0=" + a +
                                  "\r\nValue1=145\r\nFile1=" + b + "\r\nValue2=152\r\nFile2=" + c +
                                  "\r\nTotal karbules=152\r\n");
    std::string warning = "x";
    const auto loaded = LoadFileList(TIniFile(ini), &warning);
    EXPECT_EQ(loaded.IndexFiles, list.IndexFiles);
    EXPECT_EQ(loaded.CumulativeValues, list.CumulativeValues);
    EXPECT_EQ(loaded.TotalKarbules, 152);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(SelectedIndexFilesText(3), "Selected 3 index files");
}

TEST_F(SelectFiles, FewerFilesLeaveTheHigherKeysUnread) {
    const auto a = IndexOfLines("a.ndx", 10);
    const auto b = IndexOfLines("b.ndx", 5);
    TIniFile settings(ini);
    SelectKarbuleFiles(settings, {a, b});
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
    EXPECT_NO_THROW(SelectKarbuleFiles(settings, std::vector<std::string>(MaxIndexFiles, a)));
    const auto before = ReadBytes(ini);
    EXPECT_THROW(SelectKarbuleFiles(settings, std::vector<std::string>(MaxIndexFiles + 1, a)),
                 EKarbuleError);
    EXPECT_EQ(ReadBytes(ini), before);
}

TEST_F(SelectFiles, LoadingReadsOnlyCountPairsWithErrorTextForMissingOnes) {
    WriteBytes(ini, "[General]\nCount=3\nFile0=/a.ndx\nValue0=1\nFile1=/b.ndx\nValue2=9\n"
                    "File5=/f.ndx\nValue5=5\n");
    const auto list = LoadFileList(TIniFile(ini), nullptr);
    EXPECT_EQ(list.IndexFiles, (TStringList{"/a.ndx", "/b.ndx", "<Error>"}));
    EXPECT_EQ(list.CumulativeValues, (TStringList{"1", "<Error>", "9"}));
    EXPECT_EQ(list.TotalKarbules, -1);
    WriteBytes(ini, "[General]\nCount=-3\nFile0=/a.ndx\nValue0=1\n");
    EXPECT_TRUE(LoadFileList(TIniFile(ini), nullptr).IndexFiles.empty());
}

TEST_F(SelectFiles, AHugeCountIsBoundedAndSaysSo) {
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
