/*
 * Runs TIniFile against real files in a temporary folder and holds it to the exact bytes it leaves
 * on disk as well as to what it reads back. A change reaches the file at once unless it is made
 * inside Update, which holds the writes back until its callback returns and drops them if the
 * callback throws. Rewriting keeps unrelated lines and their order but ends the lines with CRLF.
 * The permission tests act as another user and report through a returned number, after which the
 * parent checks the file. The last tests compare the object's view after writes with a fresh
 * reading, with small files and large ones.
 */
#include "store/IniFile.h"

#include "TestFiles.h"
#include "text/KarbuleError.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// The files in a folder beside the settings lock, which stays once made.
[[maybe_unused]] std::ptrdiff_t FilesBesideTheLock(const std::filesystem::path& folder) {
    // Both callers are in branches that Windows leaves out, hence maybe_unused. The comparison
    // adds 1 for a name other than the lock's, so a folder with just the settings file and its
    // lock gives 1, and a leftover temporary file would give 2.
    std::ptrdiff_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        count += entry.path().filename() != ".Karbules.ini.lock";
    return count;
}

class IniFileTest : public ::testing::Test {
protected:
    // Must stay above path: members are initialized in declaration order, and path's initializer
    // calls dir.File.
    test::TTempDir dir;
    std::string path = dir.File("Karbules.ini");
};

TEST_F(IniFileTest, ReadsNamesWithoutCaseAndValuesWithoutBlanks) {
    // CRLF and bare LF endings are mixed on purpose, and the second General heading differs from
    // the first only in case.
    WriteBytes(path, "; a comment\r\n[General]\r\n  Startup Delay =  0x1388  \r\n"
                     "Count=$10\r\nName= spaced value \r\n\r\n[gEnErAl]\r\nLater=1\r\n"
                     "[Other]\nflag=2\nword=yes\nzero=0\nempty=\n");
    TIniFile ini(path);
    // Hexadecimal is read in both notations: 0x1388 is 4096 + 768 + 128 + 8 = 5000, and $10 below
    // is 16.
    EXPECT_EQ(ini.ReadInteger("general", "startup delay", 1), 5000);
    EXPECT_EQ(ini.ReadInteger("GENERAL", "count", 1), 16);
    EXPECT_EQ(ini.ReadString("General", "name", "x"), "spaced value");
    EXPECT_EQ(ini.ReadString("General", "missing", "dflt"), "dflt");
    // A key that is present with no value counts as found when read as a string, so the default is
    // not used. Read as an integer it holds no number, so the default 42 comes back.
    EXPECT_EQ(ini.ReadString("Other", "empty", "dflt"), "");
    EXPECT_EQ(ini.ReadInteger("Other", "empty", 42), 42);
    EXPECT_EQ(ini.ReadString("Nowhere", "flag", "dflt"), "dflt");
    // The first of two sections of one name is the one that counts.
    EXPECT_EQ(ini.ReadString("General", "Later", "absent"), "absent");
    // A nonzero number is true and zero is false, whatever the default. A word such as yes is no
    // number, so the default decides, which is why it is read with both defaults.
    EXPECT_TRUE(ini.ReadBool("Other", "flag", false));
    EXPECT_FALSE(ini.ReadBool("Other", "zero", true));
    EXPECT_TRUE(ini.ReadBool("Other", "word", true));
    EXPECT_FALSE(ini.ReadBool("Other", "word", false));
    // Sections of one name are listed separately, in file order and with the spelling of their
    // headings, though lookups use the first.
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"General", "gEnErAl", "Other"}));
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndTheFirstWriteCreatesIt) {
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("General", "Count", 0), 0);
    EXPECT_TRUE(ini.ReadSections().empty());
    ini.WriteInteger("General", "Count", 3);
    // A section name may be a path: the colon and backslashes go into the heading unescaped.
    ini.WriteString("C:\\data\\art", "Index", "-1");
    EXPECT_EQ(ReadBytes(path), "[General]\r\nCount=3\r\n[C:\\data\\art]\r\nIndex=-1\r\n");
}

TEST_F(IniFileTest, WritesInPlaceKeepingEveryOtherLine) {
    WriteBytes(path, "# kept\n[General]\nA=1\n; note\nB = 2\n\n[Next]\nC=3\n");
    TIniFile ini(path);
    // The whole line is replaced where it stands: "B = 2" becomes "b=20", with the caller's
    // spelling and no blanks around the sign, while the heading keeps its own case.
    ini.WriteInteger("general", "b", 20);
    // A new key goes after the last key of its section and before the blank line that closes it,
    // so the gap ahead of [Next] survives.
    ini.WriteString("General", "New", "x");
    ini.WriteBool("Next", "Flag", true);
    ini.WriteInteger("Third", "Index", -1);
    EXPECT_EQ(ReadBytes(path), "# kept\r\n[General]\r\nA=1\r\n; note\r\nb=20\r\nNew=x\r\n\r\n"
                               "[Next]\r\nC=3\r\nFlag=1\r\n[Third]\r\nIndex=-1\r\n");
    // Another object sees what was written.
    EXPECT_EQ(TIniFile(path).ReadInteger("GENERAL", "B", 0), 20);
}

TEST_F(IniFileTest, DeleteKeyKeepsTheSectionHeading) {
    WriteBytes(path, "[P]\r\nIndex=4\r\nRound=1\r\n[General]\r\nCount=0\r\n");
    TIniFile ini(path);
    ini.DeleteKey("p", "INDEX");
    ini.DeleteKey("p", "Round");
    // Deleting a key or a section that does not exist does nothing: it neither throws nor adds a
    // heading.
    ini.DeleteKey("p", "Missing");
    ini.DeleteKey("NoSection", "Index");
    EXPECT_EQ(ReadBytes(path), "[P]\r\n[General]\r\nCount=0\r\n");
}

TEST_F(IniFileTest, BatchReplacesTheFileOnceWithTheSameResultAsSingleWrites) {
    TIniFile single(dir.File("single.ini"));
    TIniFile batch(path);
    // Count is written twice and Value0 is added and then removed, so the batch must apply its
    // steps in order, each seeing the one before. Both files should end with Count=1 and File0
    // alone.
    const auto writes = [](TIniFile& w) {
        w.WriteInteger("General", "Count", 2);
        w.WriteInteger("General", "Value0", 10);
        w.WriteString("General", "File0", "/a.ndx");
        w.WriteInteger("General", "Count", 1);
        w.DeleteKey("General", "Value0");
    };
    writes(single);
    // Nothing has created path yet, so its mere absence inside the callback proves that the writes
    // are still held in memory.
    batch.Update([&](TIniFile& w) {
        writes(w);
        EXPECT_FALSE(std::filesystem::exists(path)) << "written before the batch ended";
    });
    EXPECT_EQ(ReadBytes(path), ReadBytes(dir.File("single.ini")));
}

TEST_F(IniFileTest, FailedBatchLeavesFileAndObjectAsTheyWere) {
    WriteBytes(path, "[General]\r\nCount=1\r\n");
    TIniFile ini(path);
    EXPECT_THROW(ini.Update([](TIniFile& w) {
        w.WriteInteger("General", "Count", 5);
        throw EKarbuleError("stop");
    }),
                 EKarbuleError);
    // The write of 5 was already visible to the callback's object, so reading 1 here means the
    // object was rolled back along with the batch.
    EXPECT_EQ(ini.ReadInteger("General", "Count", 0), 1);
    EXPECT_EQ(ReadBytes(path), "[General]\r\nCount=1\r\n");
}

TEST_F(IniFileTest, LineBreaksCannotReachTheFile) {
    TIniFile ini(path);
    // Written as it is, this value would be read back as a heading and a Count=9 line of its own.
    // It is refused before the file is created.
    EXPECT_THROW(ini.WriteString("General", "Favorites", "/tmp/x\n[General]\nCount=9"),
                 EKarbuleError);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFileTest, RefusedWriteSaysSoAndLeavesTheOldFileWhole) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    const std::string old = "[General]\r\nCount=1\r\n; keep me\r\n";
    WriteBytes(path, old);
    // Others may list and enter the folder but not create or rename files in it, and the file
    // below is read-only to them. Neither replacing the file nor writing it in place can then
    // succeed. The owner keeps full rights to the folder.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::others_read);
    // The outcome comes back as a number: 1 the write went through, 2 the message was a different
    // one, 3 the file could not be read at the start, 4 the object kept the refused value.
    const int code = test::RunUnprivileged([&] {
        TIniFile ini(path);
        if (ini.ReadInteger("General", "Count", 0) != 1) return 3;
        try {
            ini.WriteInteger("General", "Count", 2);
            return 1;
        } catch (const EKarbuleError& e) {
            // rfind with position 0 tests for a prefix, so the message may go on with a reason
            // after the path.
            if (std::string(e.what()).rfind("Unable to write to " + path, 0) != 0) return 2;
        }
        // The object keeps what the file holds.
        return ini.ReadInteger("General", "Count", 0) == 1 ? 0 : 4;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_EQ(FilesBesideTheLock(dir.Path()), 1);
#endif
}

TEST_F(IniFileTest, NulBytesAreKeptWhenTheFileIsRewritten) {
    using namespace std::string_literals;
    // The s suffix keeps the length of the literal. Without it the string would end at the NUL and
    // the test would lose the section behind it.
    const std::string old = "[General]\r\nFavorites=/x\0y\r\n[/data/art]\r\nIndex=5\r\n"s;
    WriteBytes(path, old);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("/data/art", "Index", -1), 5);
    ini.WriteInteger("General", "Count", 1);
    EXPECT_EQ(ReadBytes(path),
              "[General]\r\nFavorites=/x\0y\r\nCount=1\r\n[/data/art]\r\nIndex=5\r\n"s);
}

TEST_F(IniFileTest, ALinkedSettingsFileIsWrittenThroughTheLink) {
#ifdef _WIN32
    GTEST_SKIP() << "links cannot be made under wine (CreateSymbolicLinkW makes nothing)";
#else
    const auto real = dir.File("real.ini");
    WriteBytes(real, "[General]\r\nCount=1\r\n");
    std::filesystem::create_symlink(real, path);
    // Renaming a new file over path would leave a plain file in place of the link and the old text
    // in real.ini; the two checks below rule out both.
    TIniFile(path).WriteInteger("General", "Count", 2);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadBytes(real), "[General]\r\nCount=2\r\n");
#endif
}

TEST_F(IniFileTest, AWritableFileInAFolderThatIsNotIsWrittenInPlace) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    // The long value makes the file shrink from 65 bytes to 20 when the key goes, so an in-place
    // write that did not truncate would leave a visible tail.
    WriteBytes(path, "[General]\r\nCount=1\r\nFavorites=/a/rather/long/path/Favorites.txt\r\n");
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    std::filesystem::permissions(path, std::filesystem::perms::all);
    const int code = test::RunUnprivileged([&] {
        TIniFile ini(path);
        try {
            ini.DeleteKey("General", "Favorites");
        } catch (const EKarbuleError&) {
            return 1;
        }
        return 0;
    });
    EXPECT_EQ(code, 0);
    // Shorter than before: nothing of the old content may trail it.
    EXPECT_EQ(ReadBytes(path), "[General]\r\nCount=1\r\n");
    EXPECT_EQ(FilesBesideTheLock(dir.Path()), 1);
#endif
}

TEST_F(IniFileTest, ReadOnlySettingsFileIsNotReplacedBehindItsBack) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    WriteBytes(path, "[General]\r\nCount=1\r\n");
    // Replacing a file by renaming needs write permission on the folder, not on the file, so a
    // read-only mode has to be honoured by TIniFile itself.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::others_read);
    // The folder is writable, so only the file's own mode can refuse the write.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    // Here the refusal is the success: 0 means the write threw, 1 that it went through.
    const int code = test::RunUnprivileged([&] {
        TIniFile ini(path);
        try {
            ini.WriteInteger("General", "Count", 2);
        } catch (const EKarbuleError&) {
            return 0;
        }
        return 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(path), "[General]\r\nCount=1\r\n");
#endif
}

} // namespace
} // namespace karbules

namespace karbules {
namespace {

// Lookups go through a map kept up as keys are added: after every write,
// what this object reads equals what a fresh reading of the file gives.
TEST(IniFileKeys, LookupsAfterWritesMatchAFreshReading) {
    test::TTempDir dir;
    const auto file = dir.File("k.ini");
    test::WriteBytes(file, "[A]\r\nx=1\r\n\r\n[b]\r\nY=2\r\n[a]\r\nx=shadowed\r\nz=3\r\n");
    TIniFile ini(file);
    // The list mixes keys already there, new keys in existing sections and new sections, with
    // names in changed case. The key z stands only in the second [a], which the first [A] hides.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"A", "x"}, {"a", "Z"}, {"B", "y"},          {"b", "new"},
        {"C", "k"}, {"a", "w"}, {"General", "File0"}};
    // Each write gets a new number, 1 to 21 over three rounds of seven names, so a stale lookup
    // cannot match by chance.
    int value = 0;
    for (int round = 0; round < 3; ++round) {
        for (const auto& [section, key] : names) {
            ini.WriteInteger(section, key, ++value);
            const TIniFile fresh(file);
            for (const auto& [s, k] : names)
                EXPECT_EQ(ini.ReadString(s, k, "-"), fresh.ReadString(s, k, "-")) << s << "/" << k;
        }
        // Removing w makes the next round add it again, so the map has to follow a key that leaves
        // and returns. The lookup below uses the other case of the section name.
        ini.DeleteKey("a", "w");
        EXPECT_EQ(ini.ReadString("A", "w", "-"), "-");
    }
    EXPECT_EQ(ini.ReadString("a", "z", "-"), TIniFile(file).ReadString("A", "Z", "-"));
}

// After a write the object starts from what it wrote, whether it kept the
// bytes (a small file) or read them back (one past a megabyte).
class IniFileAfterWrite : public ::testing::TestWithParam<std::size_t> {
protected:
    test::TTempDir dir;
    std::string path = dir.File("Karbules.ini");
    // Comment lines hold no keys, so they change the size of the file without changing what is
    // looked up.
    std::string top = Comments(GetParam());

    // Lines of 100 bytes.
    static std::string Comments(std::size_t lines) {
        std::string text;
        for (std::size_t i = 0; i < lines; ++i)
            text.append(98, ';').append("\r\n");
        return text;
    }
};

TEST_P(IniFileAfterWrite, AFailedBatchGoesBackToWhatWasWrittenNotToTheFirstReading) {
    WriteBytes(path, top + "[General]\r\nCount=1\r\n");
    TIniFile ini(path);
    ini.WriteInteger("General", "Count", 2);
    // The file held 1 when the object was made and 2 after its own write. Rolling back must give
    // 2, so the state to return to has to move on with each write.
    EXPECT_THROW(ini.Update([](TIniFile& w) {
        w.WriteInteger("General", "Count", 5);
        throw EKarbuleError("stop");
    }),
                 EKarbuleError);
    EXPECT_EQ(ini.ReadInteger("General", "Count", 0), 2);
    EXPECT_EQ(ReadBytes(path), top + "[General]\r\nCount=2\r\n");
    // Another copy's write meanwhile is kept by the next one.
    TIniFile(path).WriteInteger("General", "Other", 7);
    // This object has not seen Other yet. Its write must start from the file as it is now, or it
    // would put back its own older text and lose the 7.
    ini.WriteInteger("General", "Count", 3);
    EXPECT_EQ(ini.ReadInteger("General", "Other", 0), 7);
    EXPECT_EQ(ReadBytes(path), top + "[General]\r\nCount=3\r\nOther=7\r\n");
}

// At 100 bytes a line these are 100, 900,000 and 1,100,000 bytes of comments, which puts the last
// two on either side of a megabyte.
INSTANTIATE_TEST_SUITE_P(Sizes, IniFileAfterWrite,
                         ::testing::Values(std::size_t{1}, std::size_t{9'000},
                                           std::size_t{11'000}));

} // namespace
} // namespace karbules
