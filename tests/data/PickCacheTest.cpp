#include "pick/PickCache.h"

#include "TestFiles.h"
#include "format/LineReader.h"
#include "format/StringList.h"
#include "os/Files.h"
#include "pick/IndexFile.h"
#include "pick/Picking.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"
#include "text/UsualFunctions.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <thread>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif

namespace karbules {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Karbules of 1 to 4 lines with every kind of line end, long enough that
// the marks of both files matter (several thousand lines, several read
// pieces).
std::string KarbuleText(unsigned seed, int karbules) {
    std::mt19937 random(seed);
    const char* ends[] = {"\r\n", "\r", "\n"};
    std::string text;
    for (int k = 0; k < karbules; ++k) {
        const int lines = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < lines; ++i)
            text += "k" + std::to_string(k) + "." + std::to_string(i) + ends[random() % 3];
        text += std::string("%") + ends[random() % 3];
    }
    return text;
}

// What a pick must show: the index line taken plainly, the karbule file
// read plainly from its top.
TStringList PlainKarbule(const std::string& karbuleFile, std::int32_t index) {
    const auto lines = LoadStringList(karbuleFile + ".ndx");
    const std::int64_t separator =
        index < 0 ? -1 : std::stoll(lines.at(static_cast<std::size_t>(index)));
    return ReadKarbule(karbuleFile, separator, false);
}

// What a pick starting at `index` must show, and which place it shows: the
// same plain reading, the walk passing the places that hold nothing. Unset
// when no place the index names holds text.
std::optional<std::pair<std::int32_t, TStringList>> PlainPick(const std::string& karbuleFile,
                                                              std::int32_t index) {
    const auto separators = LoadStringList(karbuleFile + ".ndx");
    std::vector<std::string> lines;
    TLineReader reader(karbuleFile);
    for (std::string line; reader.ReadLine(line);)
        lines.push_back(line);
    const auto textAfter = [&](std::int64_t after) {
        TStringList text;
        for (auto i = static_cast<std::size_t>(after + 1); i < lines.size() && lines[i] != "%"; ++i)
            text.push_back(lines[i]);
        return text;
    };
    const std::size_t places = separators.size();
    TProgress at = ProgressInRange({index, 0}, places);
    for (std::size_t turn = 0; turn <= places; ++turn) {
        const std::int64_t after =
            at.Index < 0 ? -1 : std::stoll(separators[static_cast<std::size_t>(at.Index)]);
        TStringList text = textAfter(after);
        if (!text.empty()) return std::pair{at.Index, text};
        at = ProgressInRange(Advance(at, places), places);
    }
    // No place after a separator holds text: the top is every pass.
    TStringList top = textAfter(-1);
    if (!top.empty()) return std::pair{-1, top};
    return std::nullopt;
}

// One set of files per case, made once and aged past the second in which a
// changed file is not cached.
class PickCacheTest : public ::testing::Test {
protected:
    static constexpr int Karbules = 6000;
    static inline test::TTempDir* dir = nullptr;

    static std::string KarbuleFile(const std::string& name) { return dir->File(name); }

    static void SetUpTestSuite() {
        dir = new test::TTempDir;
        unsigned seed = 1;
        for (const char* name : {"hit", "samesize", "oldtime", "replaced", "grown", "stale",
                                 "reindexed", "damaged", "forged", "nofolder", "other", "killed"}) {
            WriteBytes(KarbuleFile(name), KarbuleText(seed++, Karbules));
            CreateIndex(KarbuleFile(name));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    void SetUp() override { fs::remove_all(PickCacheFolder()); }

    // Picks with the walk standing at `index`; returns the lines shown. The
    // place after the last separator holds nothing: the pick shows the
    // karbule due after it instead.
    static TStringList Pick(const std::string& karbuleFile, std::int32_t index,
                            std::int32_t shown) {
        const auto ini = dir->File("Karbules.ini");
        TIniFile(ini).WriteInteger(karbuleFile, "Index", index);
        TFileList list;
        list.IndexFiles = {karbuleFile + ".ndx"};
        list.CumulativeValues = {"1"};
        list.TotalKarbules = 1;
        TMersenneRandom random(1);
        const auto pick = PickKarbule(ini, list, false, random);
        EXPECT_EQ(pick.Shown.Index, shown);
        return pick.Lines;
    }
    static TStringList Pick(const std::string& karbuleFile, std::int32_t index) {
        return Pick(karbuleFile, index, index);
    }

    // Picks at positions around every mark boundary match the plain reading.
    static void ExpectPicksRight(const std::string& karbuleFile) {
        const auto indexLines =
            static_cast<std::int32_t>(CountStringListLines(karbuleFile + ".ndx"));
        for (std::int32_t index :
             {-1, 0, 1, 400, 1023, 1024, 1025, 2047, 2048, 4000, indexLines - 2, indexLines - 1}) {
            if (index >= indexLines) continue;
            const auto want = PlainPick(karbuleFile, index);
            if (!want) {
                // An index that no longer fits its file is told, not shown as nothing.
                EXPECT_THROW(Pick(karbuleFile, index), EKarbuleError)
                    << karbuleFile << " index " << index;
                continue;
            }
            EXPECT_EQ(Pick(karbuleFile, index, want->first), want->second)
                << karbuleFile << " index " << index;
        }
    }

    static TPickCache Cached(const std::string& karbuleFile) {
        return LoadPickCache(karbuleFile, karbuleFile + ".ndx");
    }
};

TEST_F(PickCacheTest, APickBuildsTheCacheAndLaterPicksUseItUnchanged) {
    const auto file = KarbuleFile("hit");
    ExpectPicksRight(file);
    const auto cache = Cached(file);
    ASSERT_TRUE(cache.Karbule.Known);
    ASSERT_TRUE(cache.Index.Known);
    EXPECT_EQ(cache.Index.Lines, static_cast<std::uint64_t>(Karbules));
    EXPECT_GT(cache.Karbule.Marks.size(), 10u);
    // A trusted cache is read, not written again.
    const auto cacheFile = *fs::directory_iterator(PickCacheFolder());
    const auto written = fs::last_write_time(cacheFile);
    ExpectPicksRight(file);
    EXPECT_EQ(fs::last_write_time(cacheFile), written);
}

// The ways a cache goes stale: each leaves the picks right.
TEST_F(PickCacheTest, KarbuleChangedInPlaceWithTheSameSize) {
    const auto file = KarbuleFile("samesize");
    ExpectPicksRight(file);
    // Line ends moved, size kept: every line after the first shifts.
    std::string text = ReadBytes(file);
    text.insert(0, "\n");
    text.pop_back();
    WriteBytes(file, text);
    CreateIndex(file);
    ExpectPicksRight(file);
}

TEST_F(PickCacheTest, KarbuleChangedWithItsModificationTimeSetBack) {
    const auto file = KarbuleFile("oldtime");
    ExpectPicksRight(file);
    const auto before = test::TimesOf(file);
    ASSERT_TRUE(before);
    std::string text = ReadBytes(file);
    text.insert(0, "x\n");
    text.resize(text.size() - 2);
    WriteBytes(file, text);
    ASSERT_TRUE(test::SetTimes(file, *before));
    // The index stays as it was: only the change time tells, and the record
    // of the index's making went with the cache. The first pick that meets
    // an index line naming no separator builds the index again and shows the
    // karbule the new index names; the picks after it follow the new index.
    const TStringList shown = Pick(file, 0);
    EXPECT_EQ(shown, PlainKarbule(file, 0));
    ExpectPicksRight(file);
}

TEST_F(PickCacheTest, KarbuleReplacedByAnotherFile) {
    const auto file = KarbuleFile("replaced");
    ExpectPicksRight(file);
    WriteBytes(file + ".new", KarbuleText(99, Karbules));
    fs::rename(file + ".new", file);
    CreateIndex(file);
    ExpectPicksRight(file);
}

TEST_F(PickCacheTest, KarbuleGrownAtItsTopAndIndexedAgain) {
    const auto file = KarbuleFile("grown");
    ExpectPicksRight(file);
    WriteBytes(file, KarbuleText(77, 50) + ReadBytes(file));
    CreateIndex(file);
    ExpectPicksRight(file);
}

TEST_F(PickCacheTest, KarbuleChangedButItsIndexNot) {
    const auto file = KarbuleFile("stale");
    ExpectPicksRight(file);
    WriteBytes(file, "new top\n%\n" + ReadBytes(file));
    ExpectPicksRight(file);
}

TEST_F(PickCacheTest, IndexReplacedByAnotherOne) {
    const auto file = KarbuleFile("reindexed");
    ExpectPicksRight(file);
    // Another index of the same karbule file: every other separator.
    const auto lines = LoadStringList(file + ".ndx");
    std::string index;
    for (std::size_t i = 0; i < lines.size(); i += 2)
        index += lines[i] + "\r\n";
    WriteBytes(file + ".ndx", index);
    ExpectPicksRight(file);
}

TEST_F(PickCacheTest, DamagedCacheFilesAreIgnored) {
    const auto file = KarbuleFile("damaged");
    ExpectPicksRight(file);
    const auto cacheFile = (*fs::directory_iterator(PickCacheFolder())).path().string();
    const std::string good = ReadBytes(cacheFile);
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x10;
    for (const std::string& bad :
         {flipped, good.substr(0, good.size() / 2), std::string(), std::string(5000, '\xff')}) {
        WriteBytes(cacheFile, bad);
        EXPECT_FALSE(Cached(file).Karbule.Known);
        ExpectPicksRight(file);
        EXPECT_TRUE(Cached(file).Karbule.Known) << "rebuilt";
    }
}

TEST_F(PickCacheTest, MarksThatLeadElsewhereAreFoundOutAndRebuilt) {
    const auto file = KarbuleFile("forged");
    ExpectPicksRight(file);
    const auto good = Cached(file);
    // Marks with the right identity that point a line too far.
    auto forged = good;
    for (std::size_t i = 1; i < forged.Karbule.Marks.size(); ++i) {
        TLineReader reader(file);
        ASSERT_TRUE(reader.MoveToMark(forged.Karbule.Marks[i]));
        reader.SkipLines(1);
        forged.Karbule.Marks[i] = reader.Mark();
    }
    StorePickCache(forged);
    ASSERT_EQ(Cached(file).Karbule.Marks, forged.Karbule.Marks);
    ExpectPicksRight(file);
    EXPECT_EQ(Cached(file).Karbule.Marks, good.Karbule.Marks);
}

TEST_F(PickCacheTest, RemovingTheFolderChangesNothingButSpeed) {
    const auto file = KarbuleFile("nofolder");
    ExpectPicksRight(file);
    fs::remove_all(PickCacheFolder());
    ExpectPicksRight(file);
    // A cache folder that cannot be made: picks go on without it.
    fs::remove_all(PickCacheFolder());
    WriteBytes(PickCacheFolder(), "a file in the way");
    ExpectPicksRight(file);
    fs::remove(PickCacheFolder());
}

TEST_F(PickCacheTest, ARecordOfAnotherFileIsNotTaken) {
    const auto file = KarbuleFile("other");
    const auto hit = KarbuleFile("hit");
    ExpectPicksRight(hit);
    // The record of one file under the name of another, as a hash clash.
    const auto record = (*fs::directory_iterator(PickCacheFolder())).path();
    ExpectPicksRight(file);
    for (const auto& entry : fs::directory_iterator(PickCacheFolder())) {
        if (entry.path() == record) continue;
        // Removed first: mingw's copy_file refuses to overwrite.
        fs::remove(entry.path());
        fs::copy_file(record, entry.path());
    }
    EXPECT_FALSE(Cached(file).Karbule.Known);
    ExpectPicksRight(file);
}

// Files under the cache folder that are no record of ours.
[[maybe_unused]] std::vector<std::string> Leftovers() {
    std::vector<std::string> left;
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(PickCacheFolder(), ignored))
        if (!entry.is_directory() && entry.path().extension() != ".marks")
            left.push_back(entry.path().string());
    return left;
}

// A copy killed while it writes a record leaves its temporary file; the
// next pick removes it.
TEST_F(PickCacheTest, WhatAKilledWriteLeftIsGoneAfterTheNextPick) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a forked writer killed midway; Windows has no fork";
#else
    const auto file = KarbuleFile("killed");
    TPickCache big;
    big.KarbuleFile = dir->File("big");
    big.IndexFile = big.KarbuleFile + ".ndx";
    big.Karbule.Known = true;
    big.Karbule.Identity.ModifiedSec = big.Karbule.Identity.ChangedSec = 1000000000;
    for (std::uint64_t mark = 0; mark < 20000; ++mark)
        big.Karbule.Marks.push_back(mark * 100);
    big.Karbule.Identity.Size = big.Karbule.Marks.back();
    std::mt19937 random(11);
    for (int kill = 0; kill < 60; ++kill) {
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t writer = ::fork();
        if (writer == 0) {
            if (::write(started[1], "x", 1) != 1) ::_exit(98);
            for (;;)
                StorePickCache(big);
        }
        char byte;
        ASSERT_EQ(::read(started[0], &byte, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        ::close(started[0]);
        ::close(started[1]);
    }
    Pick(file, 10);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
#endif
}

// Another copy's write in progress holds its temporary file locked: a pick
// leaves it alone, and removes it only once it is abandoned. Files of other
// names are not ours to remove.
TEST_F(PickCacheTest, ATemporaryInUseIsLeftAlone) {
    const auto file = KarbuleFile("hit");
    const std::string folder = PickCacheTemporaryFolder();
    fs::create_directories(folder);
    const std::string inUse = folder + "/0123456789abcdef-12345";
    const std::string notOurs = folder + "/notes.txt";
    WriteBytes(inUse, "half a record");
    WriteBytes(notOurs, "notes");
    // Locked as another copy's writer locks it, through os/.
    std::error_code error;
    TFileHandle held = os::Open(inUse, os::TOpen{}, error);
    ASSERT_TRUE(held) << error.message();
    ASSERT_FALSE(os::Lock(held, os::TLockWait::No));
    Pick(file, 10);
    EXPECT_TRUE(fs::exists(inUse));
    held.Reset();
    Pick(file, 11);
    EXPECT_FALSE(fs::exists(inUse));
    EXPECT_TRUE(fs::exists(notOurs));
}

TEST(PickCacheFiles, FilesChangedLatelyAreNotCached) {
    test::TTempDir dir;
    const auto file = dir.File("fresh");
    WriteBytes(file, KarbuleText(5, 3000));
    CreateIndex(file);
    fs::remove_all(PickCacheFolder());
    const auto ini = dir.File("Karbules.ini");
    TFileList list;
    list.IndexFiles = {file + ".ndx"};
    list.CumulativeValues = {"1"};
    list.TotalKarbules = 1;
    TMersenneRandom random(1);
    TIniFile(ini).WriteInteger(file, "Index", 2500);
    EXPECT_EQ(PickKarbule(ini, list, false, random).Lines, PlainKarbule(file, 2500));
    const auto cache = LoadPickCache(file, file + ".ndx");
    EXPECT_FALSE(cache.Karbule.Known);
    EXPECT_FALSE(cache.Index.Known);
}

// The marks a scan of the whole file finds, as a pick without a record makes them.
TLineMarks ScannedMarks(const std::string& path, TTextEnd textEnd) {
    TLineReader reader(path, textEnd);
    TLineMarks marks;
    marks.Lines = reader.ScanLines(
        0, [](std::uint64_t) {},
        [&](std::uint64_t, std::uint64_t mark) { marks.Marks.push_back(mark); });
    return marks;
}

// Files of as many karbules as a case names, around the index's mark
// boundaries (one mark every 1,024 lines), made once and aged.
class IndexBuildMarksTest : public ::testing::TestWithParam<int> {
public:
    static constexpr int Sizes[] = {1, 1023, 1024, 1025, 2049, 5000};

protected:
    static inline test::TTempDir* dir = nullptr;

    static std::string KarbuleFile(int karbules) {
        return dir->File("k" + std::to_string(karbules));
    }

    static void SetUpTestSuite() {
        dir = new test::TTempDir;
        for (int karbules : Sizes)
            WriteBytes(KarbuleFile(karbules),
                       KarbuleText(static_cast<unsigned>(karbules), karbules));
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    void SetUp() override { fs::remove_all(PickCacheFolder()); }

    // The record holds what a scan of each file finds, for the files as
    // they are now.
    // An index of one mark (fewer than 1,024 lines) built again for an
    // unchanged file may be left out, as the pick reads it whole.
    static void ExpectRecordOfScans(const std::string& file, bool indexLeftOut = false) {
        const auto cache = LoadPickCache(file, file + ".ndx");
        const auto index = ScannedMarks(file + ".ndx", TTextEnd::AtNul);
        const auto karbule = ScannedMarks(file, TTextEnd::AtLastByte);
        std::error_code error;
        if (indexLeftOut && index.Marks.size() == 1) {
            EXPECT_FALSE(cache.Index.Fits(os::StatusOf(file + ".ndx", error))) << file;
        } else {
            ASSERT_TRUE(cache.Index.Fits(os::StatusOf(file + ".ndx", error))) << file;
            EXPECT_EQ(cache.Index.Lines, index.Lines);
            EXPECT_EQ(cache.Index.Marks, index.Marks);
        }
        ASSERT_TRUE(cache.Karbule.Fits(os::StatusOf(file, error))) << file;
        EXPECT_EQ(cache.Karbule.Lines, karbule.Lines);
        EXPECT_EQ(cache.Karbule.Marks, karbule.Marks);
        ASSERT_TRUE(cache.Origin.Known);
        EXPECT_EQ(cache.Origin.Karbule, TFileIdentity::Of(os::StatusOf(file, error)));
    }

    // A pick of the last place (which holds nothing: the walk goes on to
    // the karbule after it) finds the record fitting: it shows the right
    // karbule and leaves the record as it was.
    static void ExpectPickKeepsRecord(const std::string& file) {
        const auto record = (*fs::directory_iterator(PickCacheFolder())).path();
        const std::string before = ReadBytes(record.string());
        ExpectPickRight(file);
        EXPECT_EQ(ReadBytes(record.string()), before) << "the pick wrote the record again";
    }

    static void ExpectPickRight(const std::string& file) {
        const auto ini = dir->File("Karbules.ini");
        const auto last = static_cast<std::int32_t>(CountStringListLines(file + ".ndx")) - 1;
        TIniFile(ini).WriteInteger(file, "Index", last);
        TFileList list;
        list.IndexFiles = {file + ".ndx"};
        list.CumulativeValues = {"1"};
        list.TotalKarbules = 1;
        TMersenneRandom random(1);
        const auto pick = PickKarbule(ini, list, false, random);
        const auto want = PlainPick(file, last);
        ASSERT_TRUE(want);
        EXPECT_EQ(pick.Shown.Index, want->first);
        EXPECT_EQ(pick.Lines, want->second);
    }
};

TEST_P(IndexBuildMarksTest, TheBuildLeavesTheMarksAPickWouldFind) {
    const auto file = KarbuleFile(GetParam());
    CreateIndex(file);
    ExpectRecordOfScans(file);
    ExpectPickKeepsRecord(file);
}

// The same index written again (a new file in its place) gets a record of
// its own, the karbule file's marks kept; a small one is left for the next
// pick to read whole.
TEST_P(IndexBuildMarksTest, IndexingAnUnchangedFileAgainKeepsAFittingRecord) {
    const auto file = KarbuleFile(GetParam());
    CreateIndex(file);
    CreateIndex(file);
    ExpectRecordOfScans(file, true);
    if (GetParam() < 1024)
        ExpectPickRight(file);
    else
        ExpectPickKeepsRecord(file);
}

TEST_P(IndexBuildMarksTest, ABatchOfIndexesLeavesEachItsMarks) {
    std::vector<std::string> files;
    for (int karbules : Sizes)
        files.push_back(KarbuleFile(karbules));
    // The case's file first or alone: a batch of one commits on its own path.
    std::rotate(files.begin(), std::find(files.begin(), files.end(), KarbuleFile(GetParam())),
                files.end());
    if (GetParam() == 1) files.resize(1);
    CreateIndexes(files, [](const std::string&, const TIndexResult&) {});
    for (const auto& file : files)
        ExpectRecordOfScans(file);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IndexBuildMarksTest,
                         ::testing::ValuesIn(IndexBuildMarksTest::Sizes));

} // namespace
} // namespace karbules
