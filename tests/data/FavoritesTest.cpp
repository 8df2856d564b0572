/*
 * Checks the favorites code against real files in a temporary folder: appending entries, reading
 * back the end of a large file, and working out names and paths. Entries have no marker of their
 * own; three empty lines after each one are the boundary. Appending writes that gap and reading
 * looks for it when it must start partway through a file, so the two have to agree on it. The name
 * and path checks touch no disk and take the platform's rule as an argument, so both rules run on
 * either system.
 */
#include "session/Favorites.h"

#include "TestFiles.h"
#include "text/KarbuleError.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

TEST(Favorites, AppendsLinesThenThreeEmptyLinesAndCreatesTheFile) {
    test::TTempDir dir;
    const auto file = dir.File("Favorites.txt");
    // An empty list still creates the file and writes the closing gap, so the text appended next
    // starts after three empty lines.
    AppendToFavorites(file, {});
    EXPECT_EQ(ReadBytes(file), "\r\n\r\n\r\n");
    AppendToFavorites(file, {"one", "two"});
    AppendToFavorites(file, {"one", "two"});
    EXPECT_EQ(ReadBytes(file), "\r\n\r\n\r\none\r\ntwo\r\n\r\n\r\n\r\none\r\ntwo\r\n\r\n\r\n\r\n");
}

TEST(Favorites, FailedAppendReportsTheFileAndKeepsWhatItHeld) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    // Write permission is withheld from the other user, who may still read, so the refusal comes
    // from opening the file for append. The child's result travels back as a number: 0 for the
    // exact message, 1 if the append succeeded, 2 for a different message.
    test::TTempDir dir;
    const auto file = dir.File("Favorites.txt");
    WriteBytes(file, "kept\r\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::others_read);
    const int code = test::RunUnprivileged([&] {
        try {
            AppendToFavorites(file, {"new"});
            return 1;
        } catch (const EKarbuleError& e) {
            return std::string(e.what()) == "Cannot open file " + file + ": Permission denied" ? 0
                                                                                               : 2;
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(file), "kept\r\n");
    // A missing file is created, but missing folders on the way to it are not; that is an error
    // too.
    EXPECT_THROW(AppendToFavorites(dir.File("no/such/folder.txt"), {"x"}), EKarbuleError);
#endif
}

// Each row: a file and how much of it may be read. A larger file is shown
// from the first entry that starts in its last maxBytes.
TEST(Favorites, ReadingALargeFileStartsAtAnEntryNearItsEnd) {
    // The entries take 18, 21 and 13 bytes, so they start at offsets 0, 18 and 39 of 52. The cuts
    // below are chosen against these offsets.
    const std::string one = "one\r\nfirst\r\n\r\n\r\n\r\n";
    const std::string two = "two\r\n\r\nsecond\r\n\r\n\r\n\r\n"; // a blank line inside
    const std::string three = "three\r\n\r\n\r\n\r\n";
    const std::string all = one + two + three;
    // leftOut is the offset of the first line shown, which can be larger than the cut because
    // reading moves forward to a boundary. A cut at 7 allows 45 bytes, yet 18 are left out and 34
    // are shown.
    struct TRow {
        std::string name;
        std::string bytes;
        std::size_t maxBytes;
        std::uint64_t leftOut;
        TStringList lines;
    };
    // The cut, as the offset where the last maxBytes start.
    const auto last = [&](std::size_t cut) { return all.size() - cut; };
    const TStringList fromTwo = {"two", "", "second", "", "", "", "three", "", "", ""};
    // The explicit length of 8 keeps the bytes after the zero, where a plain literal would end at
    // "th". The view drops the rest of that text, while FileBytes still counts the whole file.
    const std::string nul = one + two + std::string("th\0ree\r\n", 8);
    const std::vector<TRow> table = {
        {"all fits",
         all,
         all.size(),
         0,
         {"one", "first", "", "", "", "two", "", "second", "", "", "", "three", "", "", ""}},
        {"cut inside an entry's text", all, last(7), one.size(), fromTwo},
        {"cut inside the gap before an entry", all, last(15), one.size(), fromTwo},
        {"cut between CR and LF", all, last(17), one.size(), fromTwo},
        {"cut right at an entry", all, last(18), one.size(), fromTwo},
        {"cut inside an entry with a blank line",
         all,
         last(20),
         one.size() + two.size(),
         {"three", "", "", ""}},
        {"no gap: from the first whole line", "a\nbb\ncc\ndd\n", 5, 8, {"dd"}},
        {"a byte 0x00 still ends the text",
         nul,
         nul.size() - one.size(),
         one.size(),
         {"two", "", "second", "", "", "", "th"}},
    };
    test::TTempDir dir;
    const auto file = dir.File("Favorites.txt");
    for (const auto& row : table) {
        WriteBytes(file, row.bytes);
        const TFavoritesView view = ReadFavorites(file, row.maxBytes);
        EXPECT_EQ(view.Lines, row.lines) << row.name;
        EXPECT_EQ(view.LeftOutBytes, row.leftOut) << row.name;
        EXPECT_EQ(view.FileBytes, row.bytes.size()) << row.name;
    }
    EXPECT_THROW(ReadFavorites(dir.File("none.txt")), ECannotOpen);
}

// A dot in a folder name must not count, nor an earlier ".txt" inside the name. A name that is
// nothing but ".txt" does count, unlike with std::filesystem's extension().
TEST(Favorites, TxtExtensionInAnyCaseAndOnlyInTheName) {
    const std::vector<std::pair<std::string, bool>> posix = {
        {"/home/u/Favorites.txt", true}, {"/home/u/F.TXT", true},      {"/home/u/F.Txt", true},
        {"/home/u/F.log", false},        {"/home/u/Favorites", false}, {"/home/my.docs/fav", false},
        {"/home/u/a.txt.bak", false},    {"/home/u/.txt", true}};
    for (const auto& [path, txt] : posix)
        EXPECT_EQ(HasTxtExtension(path, TPathRule::Posix), txt) << path;
    EXPECT_FALSE(HasTxtExtension(R"(C:\my.txt\fav)", TPathRule::Windows));
    EXPECT_TRUE(HasTxtExtension(R"(C:\my\fav.tXt)", TPathRule::Windows));
}

// The Posix rule adds no second slash after the root. The Windows rule adds its separator even
// after one: these are raw strings, so the expected path really holds two backslashes.
TEST(Favorites, FileInAFolderJoinsByThePlatformsRule) {
    EXPECT_EQ(FavoritesFileIn("/home/u", TPathRule::Posix), "/home/u/Favorites.txt");
    EXPECT_EQ(FavoritesFileIn("/", TPathRule::Posix), "/Favorites.txt");
    EXPECT_EQ(FavoritesFileIn(R"(C:\)", TPathRule::Windows), R"(C:\\Favorites.txt)");
    EXPECT_EQ(FavoritesFileIn(R"(D:\work)", TPathRule::Windows), R"(D:\work\Favorites.txt)");
}

} // namespace
} // namespace karbules
