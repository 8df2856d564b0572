// The rows of the collections view: counts, chances in both probability
// modes, walks, and files that are missing or cannot be read; and the reset
// of chosen files' walks.
#include "session/CollectionsView.h"

#include "TestFiles.h"
#include "pick/IndexFile.h"
#include "session/Session.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// n karbules, each followed by a separator line.
std::string Karbules(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "text " + std::to_string(i) + "\n%\n";
    return text;
}

struct TViewCase {
    const char* Name;
    std::vector<int> Sizes; // karbules per file
    bool Pondered;
    std::vector<std::string> Chances;
};

class CollectionsViewTable : public testing::TestWithParam<TViewCase> {};

TEST_P(CollectionsViewTable, countsAndChances) {
    const TViewCase& c = GetParam();
    test::TTempDir dir;
    std::vector<std::string> indexes;
    for (std::size_t i = 0; i < c.Sizes.size(); ++i) {
        const std::string file = dir.File("k" + std::to_string(i));
        WriteBytes(file, Karbules(c.Sizes[i]));
        indexes.push_back(CreateIndex(file).IndexFile);
    }
    TIniFile ini(dir.File("Karbules.ini"));
    SelectKarbuleFiles(ini, indexes);

    TSession session(dir.File("Karbules.ini"));
    const TCollectionsView view = ViewCollections(session, c.Pondered);
    EXPECT_EQ(view.Pondered, c.Pondered);
    ASSERT_EQ(view.Rows.size(), c.Sizes.size());
    for (std::size_t i = 0; i < c.Sizes.size(); ++i) {
        const TCollectionRow& row = view.Rows[i];
        EXPECT_EQ(row.IndexFile, indexes[i]);
        EXPECT_EQ(row.KarbuleFile, dir.File("k" + std::to_string(i)));
        EXPECT_EQ(row.Source, row.KarbuleFile);
        // The true count, also where the weight was lifted to its floor.
        EXPECT_EQ(row.Karbules, c.Sizes[i]);
        ASSERT_TRUE(row.Chance);
        EXPECT_EQ(PercentText(*row.Chance), c.Chances[i]) << i;
        EXPECT_EQ(row.Trouble, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CollectionsViewTable,
    // The chance as the draw gives it: each file takes as many of the draws
    // below the total as its weight.
    testing::Values(TViewCase{"weighted", {1, 3}, true, {"25.0%", "75.0%"}},
                    TViewCase{"weightedLarger", {10, 30}, true, {"25.0%", "75.0%"}},
                    TViewCase{"equal", {1, 3}, false, {"50.0%", "50.0%"}},
                    TViewCase{"equalOfThree", {1, 3, 6}, false, {"33.3%", "33.3%", "33.3%"}},
                    // A small file is lifted to 5 % of the picks.
                    TViewCase{"liftedToFloor", {1, 99}, true, {"5.0%", "95.0%"}}),
    [](const auto& info) { return std::string(info.param.Name); });

class CollectionsView : public testing::Test {
protected:
    test::TTempDir Dir;
    std::string Ini = Dir.File("Karbules.ini");

    std::string Indexed(const std::string& name, int karbules) {
        WriteBytes(Dir.File(name), Karbules(karbules));
        return CreateIndex(Dir.File(name)).IndexFile;
    }
};

TEST_F(CollectionsView, missingAndUnreadableFilesSayWhy) {
    const std::string kept = Indexed("kept", 2);
    const std::string gone = Indexed("gone", 2);
    const std::string noIndex = Indexed("noindex", 2);
    TIniFile ini(Ini);
    SelectKarbuleFiles(ini, {kept, gone, noIndex});
    std::filesystem::remove(Dir.File("gone"));
    // A folder where the index was: unreadable whoever runs the test.
    std::filesystem::remove(noIndex);
    std::filesystem::create_directory(noIndex);

    TSession session(Ini);
    const auto rows = ViewCollections(session, true).Rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Trouble, "");
    EXPECT_EQ(rows[1].Trouble, "missing: No such file or directory");
    // The karbule file is counted, not its index.
    EXPECT_FALSE(rows[1].Karbules);
    EXPECT_EQ(rows[2].Trouble, "index unreadable: Is a directory");
    EXPECT_EQ(rows[2].Karbules, 2);
    EXPECT_EQ(CollectionTrouble(Dir.File("none"), Dir.File("none.ndx")),
              "missing: No such file or directory; index missing: No such file or directory");
}

TEST_F(CollectionsView, walksAndUnreadableWeights) {
    const std::string a = Indexed("a", 4);
    const std::string b = Indexed("b", 4);
    TIniFile ini(Ini);
    SelectKarbuleFiles(ini, {a, b});
    ini.WriteInteger(Dir.File("b"), "Index", 2);
    ini.WriteInteger(Dir.File("b"), "Round", 1);
    ini.WriteString("General", "Value1", "many");

    TSession session(Ini);
    const auto view = ViewCollections(session, true);
    EXPECT_EQ(view.Rows[0].Progress.Index, -1);
    EXPECT_EQ(view.Rows[0].Progress.Round, 0);
    EXPECT_EQ(view.Rows[1].Progress.Index, 2);
    EXPECT_EQ(view.Rows[1].Progress.Round, 1);
    // A weighted pick reads every running value: with one unreadable, no
    // file can be picked that way.
    EXPECT_FALSE(view.Rows[0].Chance);
    EXPECT_FALSE(view.Rows[1].Chance);
    EXPECT_EQ(PercentText(*ViewCollections(session, false).Rows[0].Chance), "50.0%");
}

TEST_F(CollectionsView, resetTouchesOnlyTheChosenWalks) {
    TIniFile ini(Ini);
    for (const char* file : {"/k/a", "/k/b", "/k/c"}) {
        ini.WriteInteger(file, "Index", 3);
        ini.WriteInteger(file, "Round", 2);
    }
    ini.WriteString("/k/a", "Other", "kept");
    ResetProgress(ini, {"/k/a", "/k/c"});

    const TIniFile read(Ini);
    EXPECT_FALSE(read.ValueExists("/k/a", "Index"));
    EXPECT_FALSE(read.ValueExists("/k/a", "Round"));
    EXPECT_EQ(read.ReadString("/k/a", "Other", ""), "kept");
    EXPECT_EQ(read.ReadInteger("/k/b", "Index", -1), 3);
    EXPECT_EQ(read.ReadInteger("/k/b", "Round", 0), 2);
    EXPECT_FALSE(read.ValueExists("/k/c", "Index"));

    // Nothing chosen writes nothing.
    const std::string before = ReadBytes(Ini);
    ResetProgress(ini, {});
    EXPECT_EQ(ReadBytes(Ini), before);
}

} // namespace
} // namespace karbules
