// Whether a pick may trust an index: a karbule file changed behind the
// index's back, a collection in a folder the user cannot write, and index
// lines that lead past the end of their file.
#include "TestFiles.h"
#include "pick/Collections.h"
#include "pick/IndexFile.h"
#include "pick/PickCache.h"
#include "session/Session.h"
#include "text/KarbuleError.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karbules {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Five lines, separators on lines 1 and 3: the karbules a, b and c.
const std::string ThreeKarbules = "a\n%\nb\n%\nc\n";

void Stamp(const std::string& path, const test::TFileTime& when) {
    ASSERT_TRUE(test::SetModified(path, when)) << path;
}

// Long ago, so that whatever is written now is newer.
constexpr test::TFileTime LongAgo = {1000000000, 0};

class IndexFreshness : public ::testing::Test {
protected:
    std::string Shown(TSession& session) {
        const TNextOutcome next = session.Next({}, random);
        EXPECT_EQ(next.Status, TNextStatus::Picked);
        session.StorePending();
        return next.Status == TNextStatus::Picked && !next.Pick.Lines.empty()
                   ? next.Pick.Lines.front()
                   : "(empty)";
    }
    void SetWalk(const std::string& karbuleFile, int index) {
        TIniFile(ini).WriteInteger(karbuleFile, "Index", index);
    }

    test::TTempDir dir;
    std::string ini = dir.File("Karbules.ini");
    TMersenneRandom random{3};
};

// Each row: how the karbule file changed while its modification time went
// back to what it was (touch -r, cp -p). The change time still tells, so
// the index is built again before the pick reads it.
TEST_F(IndexFreshness, AnEditThatPutsTheTimeBackIsSeen) {
    struct TRow {
        const char* name;
        std::string indexed; // the text the index was built from
        std::string now;     // the text the pick meets
        std::string index;   // the index it must pick from
        std::string shown;   // at the walk's index line 1
    };
    const std::vector<TRow> table = {
        {"edited in place", ThreeKarbules, "a\n%\nb\nB\n%\nc\n", "1\r\n4\r\n", "c"},
        {"an older copy restored", "a\n%\nb\nB\n%\nc\n", ThreeKarbules, "1\r\n3\r\n", "c"},
        {"truncated", ThreeKarbules + "%\nd\n", ThreeKarbules, "1\r\n3\r\n", "c"},
    };
    for (const auto& row : table) {
        const std::string file = dir.File(std::string(row.name));
        WriteBytes(file, row.indexed);
        Stamp(file, LongAgo);
        const std::string indexFile = CreateIndex(file).IndexFile;
        TSession(ini).Select({indexFile});
        WriteBytes(file, row.now);
        Stamp(file, LongAgo);
        SetWalk(file, 1);
        TSession session(ini);
        EXPECT_EQ(Shown(session), row.shown) << row.name;
        EXPECT_EQ(ReadBytes(indexFile), row.index) << row.name;
    }
}

// Without a record of what it was built from (another copy or an older
// version made it), an index is judged by its time: kept while it is the
// newer file, built again once its karbule file is newer.
TEST_F(IndexFreshness, AnIndexMadeElsewhereIsJudgedByItsTime) {
    const std::string file = dir.File("k");
    WriteBytes(file, ThreeKarbules);
    Stamp(file, LongAgo);
    // Only the second separator: an index we would not have made.
    WriteBytes(file + ".ndx", "3\r\n");
    TSession(ini).Select({file + ".ndx"});
    TSession session(ini);
    EXPECT_EQ(Shown(session), "a");
    EXPECT_EQ(Shown(session), "c");
    EXPECT_EQ(ReadBytes(file + ".ndx"), "3\r\n");

    Stamp(file + ".ndx", LongAgo);
    Stamp(file, {LongAgo.Seconds + 10, 0});
    SetWalk(file, 1);
    EXPECT_EQ(Shown(session), "c");
    EXPECT_EQ(ReadBytes(file + ".ndx"), "1\r\n3\r\n");
}

// A collection in a folder the user may not write to (as a distribution
// installs them), its karbule file newer than its index: the index is
// built where the user's own collections are indexed, the selection keeps
// naming the index beside the file, and every pick works.
TEST_F(IndexFreshness, AReadOnlyCollectionGetsAnIndexOfTheUsersOwn) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    struct TRow {
        const char* name;
        std::string now; // the karbule file's text when picked
        std::string index;
        std::vector<std::string> shown; // three picks from a fresh walk
    };
    const std::vector<TRow> table = {
        {"changed", ThreeKarbules, "1\r\n3\r\n", {"a", "b", "c"}},
        {"only touched", "a\n%\nb\n", "1\r\n", {"a", "b", "b"}},
    };
    const std::string shared = dir.File("shared");
    for (const auto& row : table) {
        fs::remove_all(shared);
        fs::create_directory(shared);
        const std::string file = shared + "/" + row.name;
        WriteBytes(file, "a\n%\nb\n");
        const std::string indexFile = CreateIndex(file).IndexFile;
        const std::string before = ReadBytes(indexFile);
        WriteBytes(file, row.now);
        Stamp(indexFile, LongAgo);
        ::chmod(indexFile.c_str(), 0444);
        ::chmod(shared.c_str(), 0555);
        const std::string data = dir.File(std::string("data-") + row.name);
        const std::string settings = dir.File(std::string("s-") + row.name + ".ini");
        const int code = test::RunUnprivileged([&] {
            const test::TEnvironment dataHome("XDG_DATA_HOME", data);
            const test::TEnvironment cacheHome("XDG_CACHE_HOME", data + "/cache");
            try {
                TSession(settings).Select({indexFile});
                TSession session(settings);
                for (const auto& want : row.shown)
                    if (Shown(session) != want) return 2;
                const std::string own = CollectionLinkPath(CollectionsFolder(), file) + ".ndx";
                if (ReadBytes(own) != row.index) return 3;
                if (session.Selection().IndexFiles != TStringList{indexFile}) return 4;
            } catch (const EKarbuleError& e) {
                std::fprintf(stderr, "%s\n", e.what());
                return 1;
            }
            return ::testing::Test::HasFailure() ? 5 : 0;
        });
        ::chmod(shared.c_str(), 0755);
        EXPECT_EQ(code, 0) << row.name
                           << " (1: the pick failed, 2: another karbule shown, 3: no index of"
                              " the user's own, 4: the selection changed, 5: see above)";
        EXPECT_EQ(ReadBytes(indexFile), before) << row.name;
    }
#endif
}

// Each row: an index line that names no line of its karbule file of five
// lines. The pick is an error that says how to build the index again, and
// the walk stays where it was.
TEST_F(IndexFreshness, AnIndexLineThatNoLongerFitsIsAnErrorAndTheWalkStays) {
    const std::string file = dir.File("k");
    WriteBytes(file, ThreeKarbules);
    Stamp(file, LongAgo);
    for (const char* line : {"2147483648", "4294967297", "9223372036854775807", "5", "9"}) {
        // Written by hand after the karbule file, so that nothing looks stale.
        WriteBytes(file + ".ndx", "1\r\n" + std::string(line) + "\r\n");
        TSession(ini).Select({file + ".ndx"});
        SetWalk(file, 1);
        TSession session(ini);
        try {
            session.Next({}, random);
            ADD_FAILURE() << line << ": picked";
        } catch (const EKarbuleError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("no longer fits"), std::string::npos) << message;
            EXPECT_NE(message.find("karbules-cli index " + file), std::string::npos) << message;
        }
        EXPECT_EQ(session.Progress(file).Index, 1) << line;
        EXPECT_EQ(ReadProgress(TIniFile(ini), file).Index, 1) << line;
    }
}

// Each row: an index line that names a line of its karbule file that is no
// separator, or no line at all. An index that may be built again is, and
// the pick is made from the new one; any other is an error naming the
// index, and the walk stays. Never an empty or wrong karbule.
TEST_F(IndexFreshness, AnIndexLineMustNameASeparator) {
    struct TRow {
        const char* name;
        std::string indexed;   // the text the index was made for
        std::string now;       // the text the pick meets, edited in place
        std::string indexName; // the index's extension, beside the karbule file
        std::string index;     // its lines, written by hand: no record of its making
        std::string shown;     // empty: an error saying `says`
        std::string says;
    };
    const std::vector<TRow> table = {
        {"line 0 that is no separator", ThreeKarbules, ThreeKarbules, ".ndx", "0\r\n3\r\n", "b",
         ""},
        {"a negative line", ThreeKarbules, ThreeKarbules, ".ndx", "-1\r\n3\r\n", "",
         "not a valid line number"},
        {"same-size edit, time put back", ThreeKarbules, "a\nbb\n%\ncd\n", ".ndx", "1\r\n3\r\n",
         "cd", ""},
        {"an index not named after its file", ThreeKarbules, ThreeKarbules, ".idx", "0\r\n3\r\n",
         "", "which is no separator"},
    };
    int n = 0;
    for (const auto& row : table) {
        // A file of its own for each row, with no record in the pick cache.
        const std::string file = dir.File("k" + std::to_string(n++));
        const std::string indexFile = file + row.indexName;
        WriteBytes(file, row.indexed);
        Stamp(file, LongAgo);
        WriteBytes(indexFile, row.index);
        TSession(ini).Select({indexFile});
        WriteBytes(file, row.now);
        Stamp(file, LongAgo);
        SetWalk(file, 0);
        TSession session(ini);
        try {
            EXPECT_EQ(Shown(session), row.shown) << row.name;
            EXPECT_TRUE(row.says.empty()) << row.name << ": picked";
        } catch (const EKarbuleError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(row.says), std::string::npos) << row.name << ": " << message;
            EXPECT_FALSE(row.says.empty()) << row.name << ": " << message;
            EXPECT_NE(message.find(indexFile), std::string::npos) << message;
            EXPECT_EQ(ReadProgress(TIniFile(ini), file).Index, 0) << row.name;
        }
        fs::remove(indexFile);
        fs::remove(ini);
    }
}

} // namespace
} // namespace karbules
