#include "pick/Picking.h"

#include "TestFiles.h"
#include "pick/FileList.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"

#include <algorithm>
#include <deque>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sys/stat.h>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// Answers the draws from a script and remembers the bounds asked for.
class TScriptedRandom : public TRandom {
public:
    std::deque<std::int32_t> Draws;
    std::vector<std::int32_t> Bounds;
    std::int32_t Below(std::int32_t bound) override {
        Bounds.push_back(bound);
        if (Draws.empty()) return 0;
        const auto r = Draws.front();
        Draws.pop_front();
        return r;
    }
};

TEST(Rot13, DecodesLettersOnlyAndIsItsOwnInverse) {
    EXPECT_EQ(Rot13("Uryyb, Jbeyq! 42"), "Hello, World! 42");
    const std::string all = [] {
        std::string s;
        for (int c = 0; c < 256; ++c)
            s.push_back(static_cast<char>(c));
        return s;
    }();
    EXPECT_EQ(Rot13(Rot13(all)), all);
    EXPECT_EQ(Rot13("AMNZamnz\xE9"), "NZAMnzam\xE9");
}

TEST(Rot13, FlagFollowsTheLastTwoCharactersOfThePath) {
    EXPECT_TRUE(IsRot13File(R"(C:\data\art-o)"));
    EXPECT_TRUE(IsRot13File(R"(C:\data\ART-O)"));
    EXPECT_TRUE(IsRot13File("/data/art-O"));
    EXPECT_FALSE(IsRot13File(R"(C:\data\art-o.txt)"));
    EXPECT_FALSE(IsRot13File("o"));
    EXPECT_FALSE(IsRot13File(""));
}

// Each row: the selection's running values, and the total of the ROT13
// ("-o") cut: the weights the files had, or -1 (uniform) when they cannot be
// read.
TEST(Rot13, TheCutKeepsEachFilesWeightOrNone) {
    struct TRow {
        const char* name;
        TStringList values;
        std::int32_t cutTotal;
    };
    const std::vector<TRow> table = {
        {"weights kept", {"10", "30", "60"}, 50},
        {"a value missing", {"10", "<Error>", "60"}, -1},
        {"a value out of range", {"-9223372036854775807", "9223372036854775807", "60"}, -1},
        {"a total past 32 bits", {"1", "3000000000", "3000000001"}, -1},
    };
    for (const auto& row : table) {
        TFileList list;
        list.IndexFiles = {"/a.ndx", "/b-o.ndx", "/c-O.ndx"};
        list.CumulativeValues = row.values;
        list.TotalKarbules = 60;
        const TFileList cut = Rot13Files(list);
        EXPECT_EQ(cut.IndexFiles, (TStringList{"/b-o.ndx", "/c-O.ndx"})) << row.name;
        EXPECT_EQ(cut.TotalKarbules, row.cutTotal) << row.name;
        if (row.cutTotal >= 0) {
            EXPECT_EQ(cut.CumulativeValues, (TStringList{"20", "50"}));
        }
    }
}

TEST(WeightedChoice, LessThanPutsTheBoundaryOnTheLowerFile) {
    TFileList list;
    list.IndexFiles = {"a", "b", "c"};
    list.CumulativeValues = {"10", "30", "60"};
    list.TotalKarbules = 60;
    const std::vector<std::pair<std::int32_t, int>> table = {{0, 0},  {10, 0}, {11, 1},
                                                             {30, 1}, {31, 2}, {59, 2}};
    for (const auto& [r, b] : table) {
        TScriptedRandom random;
        random.Draws = {r};
        EXPECT_EQ(ChooseIndexPosition(list, true, random, "ini"), b) << "r = " << r;
        EXPECT_EQ(random.Bounds, std::vector<std::int32_t>{60});
    }
}

TEST(WeightedChoice, UniformWhenNotPonderedOrTheTotalIsNegative) {
    TFileList list;
    list.IndexFiles = {"a", "b", "c"};
    list.CumulativeValues = {"<Error>", "<Error>", "<Error>"};
    for (const auto& [pondered, total] : {std::pair{false, 60}, std::pair{true, -1}}) {
        list.TotalKarbules = total;
        TScriptedRandom random;
        random.Draws = {2};
        EXPECT_EQ(ChooseIndexPosition(list, pondered, random, "ini"), 2);
        EXPECT_EQ(random.Bounds, std::vector<std::int32_t>{3});
    }
}

TEST(WeightedChoice, ValueThatIsNoNumberNamesTheSettingsFile) {
    TFileList list;
    list.IndexFiles = {"a"};
    list.CumulativeValues = {"<Error>"};
    list.TotalKarbules = 5;
    TScriptedRandom random;
    try {
        ChooseIndexPosition(list, true, random, "/x/Karbules.ini");
        FAIL();
    } catch (const EKarbuleError& e) {
        EXPECT_NE(std::string(e.what()).find("<Error>"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("/x/Karbules.ini"), std::string::npos);
    }
}

// A karbule file of `count` karbules after the top one: line 2k+1 is the
// k-th separator and line 2k+2 the karbule "k<k>".
class Walk : public ::testing::Test {
protected:
    void MakeFile(int count, const std::string& name = "walk") {
        std::string karbules = "top\n";
        std::string index;
        for (int k = 0; k < count; ++k) {
            karbules += "%\nk" + std::to_string(k) + "\n";
            index += std::to_string(2 * k + 1) + "\r\n";
        }
        karbuleFile = dir.File(name);
        WriteBytes(karbuleFile, karbules);
        WriteBytes(karbuleFile + ".ndx", index);
        list.IndexFiles = {karbuleFile + ".ndx"};
        list.CumulativeValues = {std::to_string(count)};
        list.TotalKarbules = count;
    }
    TPickResult Pick() {
        auto result = PickKarbule(ini, list, true, random);
        StoreProgress(ini, result);
        return result;
    }
    TProgress Stored() { return ReadProgress(TIniFile(ini), karbuleFile); }

    test::TTempDir dir;
    std::string ini = dir.File("Karbules.ini");
    std::string karbuleFile;
    TFileList list;
    TScriptedRandom random;
};

TEST_F(Walk, SixtyKarbulesInTwentyFiveRounds) {
    MakeFile(60);
    std::vector<int> expected = {-1};
    for (int round = 0; round < 25; ++round)
        for (int i = round; i < 60; i += 25)
            expected.push_back(i);
    for (int i = 0; i < 60; i += 25)
        expected.push_back(i); // round 0 again
    expected.push_back(1);

    std::vector<int> seen;
    for (std::size_t n = 0; n < expected.size(); ++n) {
        const auto result = Pick();
        seen.push_back(result.Shown.Index);
        const auto want = result.Shown.Index == -1 ? std::string("top")
                                                   : "k" + std::to_string(result.Shown.Index);
        ASSERT_EQ(result.Lines, TStringList{want});
        EXPECT_EQ(result.KarbuleFile, karbuleFile);
        if (result.Shown.Index == 50 && result.Shown.Round == 0) {
            EXPECT_EQ(Stored().Index, 1);
            EXPECT_EQ(Stored().Round, 1);
        }
        if (result.Shown.Index == 49) {
            EXPECT_EQ(Stored().Index, 0);
            EXPECT_EQ(Stored().Round, 0);
        }
    }
    EXPECT_EQ(seen, expected);
}

// Two files whose paths differ only in letter case are two files here, and
// each has a walk of its own: 60 picks, 30 of each in a shuffled order,
// show each of their 60 karbules once.
TEST_F(Walk, FilesWhosePathsDifferOnlyInCaseWalkApart) {
    MakeFile(29, "Jokes");
    const std::string upper = karbuleFile;
    MakeFile(29, "jokes");
    list.IndexFiles = {upper + ".ndx", karbuleFile + ".ndx"};
    list.CumulativeValues = {"29", "58"};
    list.TotalKarbules = 58;
    std::vector<std::int32_t> draws(60, 0);
    std::fill(draws.begin() + 30, draws.end(), 40); // r = 40 picks the second file
    std::shuffle(draws.begin(), draws.end(), std::mt19937(7));
    random.Draws.assign(draws.begin(), draws.end());
    std::set<std::pair<std::string, std::string>> shown;
    for (int n = 0; n < 60; ++n) {
        const auto result = Pick();
        ASSERT_EQ(result.Lines.size(), 1u);
        shown.insert({result.KarbuleFile, result.Lines.front()});
    }
    EXPECT_EQ(shown.size(), 60u);
    EXPECT_EQ(ReadProgress(TIniFile(ini), upper).Index, 0);
    EXPECT_EQ(Stored().Index, 0);
}

// A walk stored under a name that differs only in case (an older version,
// or a hand edit) is still read, unless that name is another file's; the
// walk goes on under the file's own name. Settings names keep matching
// without regard to case.
TEST_F(Walk, AWalkStoredInAnotherCaseIsReadUnlessItIsAnotherFiles) {
    MakeFile(29, "jokes");
    const std::string other = dir.File("JOKES");
    for (const bool otherExists : {false, true}) {
        if (otherExists) WriteBytes(other, "x\n%\ny\n");
        WriteBytes(ini, "[GENERAL]\r\ncount=0\r\n[" + other + "]\r\nIndex=5\r\nRound=0\r\n");
        EXPECT_EQ(TIniFile(ini).ReadInteger("General", "Count", 7), 0);
        EXPECT_EQ(Stored().Index, otherExists ? -1 : 5) << otherExists;
        const auto result = Pick();
        EXPECT_EQ(result.Lines, TStringList{otherExists ? "top" : "k5"}) << otherExists;
        EXPECT_EQ(Stored().Index, otherExists ? 0 : 1) << otherExists;
        // The other section stays as it was.
        EXPECT_NE(ReadBytes(ini).find("[" + other + "]\r\nIndex=5\r\nRound=0\r\n"),
                  std::string::npos)
            << ReadBytes(ini);
    }
}

TEST_F(Walk, FewerThan25KarbulesCycleWithoutAHole) {
    MakeFile(3);
    std::vector<int> seen;
    for (int n = 0; n < 10; ++n)
        seen.push_back(Pick().Shown.Index);
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
}

TEST_F(Walk, StoredProgressOutOfRangeIsBroughtBackIntoTheWalk) {
    MakeFile(30);
    const std::vector<std::tuple<int, int, int, int>> table = {
        // stored Index, Round -> shown Index, Round
        {-5, 0, -1, 0},
        {30, 4, 5, 5},  // past the end: start of the next round
        {99, 24, 0, 0}, // round 24 wraps to round 0
        {3, 77, 3, 0},  // a round out of range counts as 0
    };
    for (const auto& [index, round, shownIndex, shownRound] : table) {
        TIniFile settings(ini);
        settings.WriteInteger(karbuleFile, "Index", index);
        settings.WriteInteger(karbuleFile, "Round", round);
        const auto result = Pick();
        EXPECT_EQ(result.Shown.Index, shownIndex) << index << "/" << round;
        EXPECT_EQ(result.Shown.Round, shownRound) << index << "/" << round;
    }
}

TEST_F(Walk, ProgressIsStoredInTheKarbuleFilesSectionAfterEveryPick) {
    MakeFile(2, "art-o");
    WriteBytes(karbuleFile, "Gbc\n%\nUryyb\n%\nJbeyq\n");
    EXPECT_EQ(Pick().Lines, TStringList{"Top"});
    EXPECT_EQ(ReadBytes(ini), "[" + karbuleFile + "]\r\nIndex=0\r\nRound=0\r\n");
    EXPECT_EQ(Pick().Lines, TStringList{"Hello"});
    EXPECT_EQ(ReadBytes(ini), "[" + karbuleFile + "]\r\nIndex=1\r\nRound=1\r\n");
}

TEST_F(Walk, FailedPickNeverAdvancesTheProgress) {
    MakeFile(5);
    Pick();
    const auto before = ReadBytes(ini);
    std::filesystem::remove(karbuleFile);
    try {
        Pick();
        FAIL();
    } catch (const EKarbuleError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file " + karbuleFile + ": No such file or directory");
    }
    EXPECT_EQ(ReadBytes(ini), before);
}

TEST_F(Walk, BrokenIndexFilesAreErrorsNamingTheFile) {
    MakeFile(5);
    const std::vector<std::pair<std::string, std::string>> table = {{"", "holds no lines"},
                                                                    {"1\r\nx7\r\n", "x7"}};
    TIniFile(ini).WriteInteger(karbuleFile, "Index", 1);
    for (const auto& [content, reason] : table) {
        WriteBytes(list.IndexFiles[0], content);
        try {
            Pick();
            ADD_FAILURE() << "no error for " << reason;
        } catch (const EKarbuleError& e) {
            EXPECT_NE(std::string(e.what()).find(list.IndexFiles[0]), std::string::npos);
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos);
        }
    }
    EXPECT_EQ(Stored().Index, 1);
}

// Shortened after its index was made, the file gets its index built again
// and the walk goes on within that one. (An index line past the end of a
// file that does not look changed is an error: IndexFreshnessTest.)
TEST_F(Walk, ShortenedKarbuleFileHasItsIndexBuiltAgain) {
    MakeFile(5);
    TIniFile(ini).WriteInteger(karbuleFile, "Index", 4);
    WriteBytes(karbuleFile, "top\n%\nk0\n");
    // Older than the change whatever the clock's grain.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, list.IndexFiles[0].c_str(), old, 0), 0);
    const auto result = Pick();
    EXPECT_EQ(result.Lines, TStringList{"k0"});
    EXPECT_EQ(ReadBytes(list.IndexFiles[0]), "1\r\n");
    EXPECT_EQ(Stored().Index, 1);
    EXPECT_EQ(Stored().Round, 1);
}

} // namespace
} // namespace karbules
