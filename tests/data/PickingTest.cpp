#include "pick/Picking.h"

#include "TestFiles.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "pick/PickChances.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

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

TEST(WeightedChoice, EachPositionTakesAsManyDrawsAsItsWeight) {
    TFileList list;
    list.IndexFiles = {"a", "b", "c"};
    list.CumulativeValues = {"10", "30", "60"};
    list.TotalKarbules = 60;
    const std::vector<std::pair<std::int32_t, int>> table = {{0, 0},  {9, 0},  {10, 1},
                                                             {29, 1}, {30, 2}, {59, 2}};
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

// The chance shown is what the draw gives: each r below the total counted
// through the choice itself, also for running values that fall or go below
// zero, as a selection made by an older rule can hold.
TEST(WeightedChoice, ChancesAreTheSharesOfTheDraws) {
    const std::vector<std::pair<TStringList, std::int32_t>> table = {
        {{"10", "30", "60"}, 60},
        {{"1", "4"}, 4},
        {{"2", "3"}, 3},
        {{"5", "100"}, 100},
        {{"0", "0", "7"}, 7},
        {{"30", "10", "40"}, 40},
        {{"-3", "5", "2", "9"}, 9},
        {{"4", "8"}, 12},
        {{"3", "3", "3"}, 0},
        {{"20", "40", "400", "421"}, 420}};
    for (const auto& [values, total] : table) {
        TFileList list;
        list.CumulativeValues = values;
        list.IndexFiles = TStringList(values.size(), "f");
        list.TotalKarbules = total;
        std::vector<int> counts(values.size());
        const std::int32_t draws = std::max(total, 1);
        for (std::int32_t r = 0; r < draws; ++r) {
            TScriptedRandom random;
            random.Draws = {r};
            try {
                ++counts[static_cast<std::size_t>(ChooseIndexPosition(list, true, random, "i"))];
            } catch (const EKarbuleError&) {
                // past the last file: a draw no file gets
            }
        }
        const auto chances = PickChances(list, true);
        ASSERT_EQ(chances.size(), values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            ASSERT_TRUE(chances[i]);
            EXPECT_DOUBLE_EQ(*chances[i], double(counts[i]) / draws)
                << "position " << i << " of " << testing::PrintToString(values);
        }
    }
    TFileList broken;
    broken.IndexFiles = {"a", "b"};
    broken.CumulativeValues = {"1", "<Error>"};
    broken.TotalKarbules = 2;
    EXPECT_FALSE(PickChances(broken, true)[0]);
    EXPECT_EQ(PickChances(broken, false)[0], 0.5);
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
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names ignore case: two files so named cannot both be there";
#else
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
#endif
}

// A walk stored under a name that differs only in case (an older version,
// or a hand edit) is still read, unless that name is another file's; the
// walk goes on under the file's own name. Settings names keep matching
// without regard to case.
TEST_F(Walk, AWalkStoredInAnotherCaseIsReadUnlessItIsAnotherFiles) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names ignore case: two files so named cannot both be there";
#else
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
#endif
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

// A file as real collections have them; texts are one line each. The walk
// passes the places that hold nothing and shows the next that holds text.
struct TEmptyPlacesCase {
    const char* Name;
    std::string Karbules;
    std::string Shown; // the first line of each pick, in order
};

class EmptyPlaces : public ::testing::TestWithParam<TEmptyPlacesCase> {};

std::string Separators(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "%\n";
    return text;
}

TEST_P(EmptyPlaces, AreNeverShown) {
    test::TTempDir dir;
    const std::string file = dir.File("sayings");
    WriteBytes(file, GetParam().Karbules);
    const auto index = CreateIndex(file);
    ASSERT_GT(index.Separators, 0u);
    TIniFile ini(dir.File("Karbules.ini"));
    const TFileList list = SelectKarbuleFiles(ini, {index.IndexFile});
    TScriptedRandom random;
    std::string shown;
    for (std::size_t i = 0; i < GetParam().Shown.size(); ++i) {
        const TPickResult pick = PickKarbule(ini, list, true, random);
        ASSERT_EQ(pick.Lines.size(), 1u) << "pick " << i << " of " << shown;
        shown += pick.Lines[0];
        StoreProgress(ini, pick);
        // The walk stands after the place shown, not after the one it started at.
        EXPECT_EQ(ReadProgress(TIniFile(ini.FileName()), file).Index, pick.Next.Index);
        EXPECT_EQ(pick.Next.Index, Advance(pick.Shown, index.Separators).Index);
    }
    EXPECT_EQ(shown, GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EmptyPlaces,
    ::testing::Values(
        // The top of the file comes in the first pass only.
        TEmptyPlacesCase{"TrailingSeparator", "a\n%\nb\n%\nc\n%\n", "abcbcbcbcbcb"},
        TEmptyPlacesCase{"TrailingSeparatorCrLf", "a\r\n%\r\nb\r\n%\r\n", "abbbb"},
        TEmptyPlacesCase{"NoTrailingSeparator", "a\n%\nb\n%\nc\n", "abcbcbc"},
        TEmptyPlacesCase{"TwoInARow", "a\n%\n%\nb\n%\nc\n%\n", "abcbcbc"},
        TEmptyPlacesCase{"StartsWithTwo", "%\n%\nx\n%\ny\n%\n", "xyxyxy"},
        TEmptyPlacesCase{"ManyInARow", "%\n%\n%\n%\nx\n%\n%\n%\n", "xxxx"},
        // The one text above the only separator: it is every pass.
        TEmptyPlacesCase{"OnlyTheTop", "x\n%\n", "xxxx"},
        TEmptyPlacesCase{"OnlyTheTopThenMany", "x\n%\n%\n%\n", "xxxx"},
        // A hundred empty places: a walk that passes more of them than are
        // looked up one by one, each round of 25 down to the one text.
        TEmptyPlacesCase{"LongRunOfThem", Separators(100) + "x\n%\ny\n", "yxyxy"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Sixty places, every third one empty and the file ending with "%": over
// the rounds of the walk each text comes once per pass.
TEST_F(Walk, EveryTextComesOncePerPass) {
    std::string karbules = "top\n";
    int texts = 0;
    for (int k = 0; k < 60; ++k) {
        karbules += "%\n";
        if (k % 3 != 2) karbules += "k" + std::to_string(texts++) + "\n";
    }
    karbuleFile = dir.File("walk");
    WriteBytes(karbuleFile, karbules);
    const auto index = CreateIndex(karbuleFile);
    TIniFile settings(ini);
    list = SelectKarbuleFiles(settings, {index.IndexFile});
    std::set<std::string> pass = {"top"};
    ASSERT_EQ(Pick().Lines, TStringList{"top"});
    for (int round = 0; round < 3; ++round) {
        for (int n = 0; n < texts; ++n) {
            const auto lines = Pick().Lines;
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(pass.insert(lines[0]).second) << lines[0] << " again in pass " << round;
        }
        EXPECT_EQ(pass.size(), static_cast<std::size_t>(texts) + 1);
        pass = {"top"};
    }
}

// A folder of 43 saying files of the shapes distributions ship: most end
// with "%", one starts with two, some hold two in a row, a few end with
// text; sizes from 1 to 1,250 karbules. Over 500 weighted picks no pick is
// empty and, file by file, no text comes twice within a pass of the walk.
TEST(ManyFiles, FiveHundredPicksShowTextsOnlyOncePerPass) {
    const std::vector<int> sizes = {1,   1,   1,   2,   3,   5,   8,   12,   17,   25,  31,
                                    40,  48,  60,  75,  90,  110, 130, 150,  180,  200, 230,
                                    260, 300, 340, 380, 420, 460, 500, 540,  580,  620, 660,
                                    700, 740, 780, 820, 860, 900, 950, 1000, 1100, 1250};
    test::TTempDir dir;
    std::vector<std::string> indexes;
    std::map<std::string, std::size_t> textsOf; // per file, the top's text included
    for (std::size_t f = 0; f < sizes.size(); ++f) {
        const std::string name = dir.File("s" + std::to_string(f));
        std::string text = f == 7 ? "%\n%\n" : "";
        for (int k = 0; k < sizes[f]; ++k) {
            text += name + " " + std::to_string(k) + "\n%\n";
            if (f % 5 == 3 && k % 4 == 1) text += "%\n";
        }
        if (f % 9 == 4) text += "last\n";
        WriteBytes(name, text);
        indexes.push_back(CreateIndex(name).IndexFile);
        textsOf[name] = static_cast<std::size_t>(sizes[f]) + (f % 9 == 4 ? 1 : 0);
    }
    TIniFile ini(dir.File("Karbules.ini"));
    const TFileList list = SelectKarbuleFiles(ini, indexes);
    TMersenneRandom random(43);
    std::map<std::string, std::vector<std::string>> shown;
    for (int pick = 0; pick < 500; ++pick) {
        const TPickResult result = PickKarbule(ini, list, true, random);
        ASSERT_FALSE(result.Lines.empty()) << "pick " << pick << " from " << result.KarbuleFile;
        StoreProgress(ini, result);
        shown[result.KarbuleFile].push_back(result.Lines[0]);
    }
    for (const auto& [file, texts] : shown) {
        // The first pass holds the top's text too; later ones do not.
        std::size_t pass = textsOf[file];
        std::set<std::string> seen;
        for (const auto& text : texts) {
            if (seen.size() == pass) {
                seen.clear();
                pass = std::max<std::size_t>(textsOf[file] - 1, 1);
            }
            EXPECT_TRUE(seen.insert(text).second) << text << " twice in one pass";
        }
    }
    // The largest file weighs most and none is without a chance.
    const auto chances = PickChances(list, true);
    for (std::size_t f = 0; f + 1 < chances.size(); ++f) {
        EXPECT_GT(*chances[f], 0.0) << f;
        EXPECT_LT(*chances[f], *chances.back()) << f;
    }
}

// Separators alone, their index made when the file still held text: the
// pick says the file holds no karbule and leaves the walk as it was.
TEST_F(Walk, AFileWithoutTextIsNoKarbuleFile) {
    MakeFile(3);
    TIniFile(ini).WriteInteger(karbuleFile, "Index", 1);
    WriteBytes(karbuleFile, "%\n%\n%\n%\n");
    WriteBytes(list.IndexFiles[0], "0\r\n1\r\n2\r\n");
    // Newer than the file whatever the clock's grain: the index is not rebuilt.
    ASSERT_TRUE(test::SetModified(list.IndexFiles[0], {2000000000, 0}));
    const auto before = ReadBytes(ini);
    try {
        Pick();
        FAIL() << "no error";
    } catch (const EKarbuleError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The file " + karbuleFile + " doesn't appear to be a karbule file");
    }
    EXPECT_EQ(ReadBytes(ini), before);
}

// Shortened after its index was made, the file gets its index built again
// and the walk goes on within that one. (An index line past the end of a
// file that does not look changed is an error: IndexFreshnessTest.)
TEST_F(Walk, ShortenedKarbuleFileHasItsIndexBuiltAgain) {
    MakeFile(5);
    TIniFile(ini).WriteInteger(karbuleFile, "Index", 4);
    WriteBytes(karbuleFile, "top\n%\nk0\n");
    // Older than the change whatever the clock's grain.
    ASSERT_TRUE(test::SetModified(list.IndexFiles[0], {1000000000, 0}));
    const auto result = Pick();
    EXPECT_EQ(result.Lines, TStringList{"k0"});
    EXPECT_EQ(ReadBytes(list.IndexFiles[0]), "1\r\n");
    EXPECT_EQ(Stored().Index, 1);
    EXPECT_EQ(Stored().Round, 1);
}

} // namespace
} // namespace karbules
