#include "Favorites.h"

#include "KarbuleError.h"
#include "TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

TEST(Favorites, AppendsLinesThenThreeEmptyLinesAndCreatesTheFile) {
    test::TTempDir dir;
    const auto file = dir.File("Favorites.txt");
    AppendToFavorites(file, {});
    EXPECT_EQ(ReadBytes(file), "\r\n\r\n\r\n");
    AppendToFavorites(file, {"one", "two"});
    AppendToFavorites(file, {"one", "two"});
    EXPECT_EQ(ReadBytes(file), "\r\n\r\n\r\none\r\ntwo\r\n\r\n\r\n\r\none\r\ntwo\r\n\r\n\r\n\r\n");
    EXPECT_EQ(AppendedToFavoritesText(file), "Current karbule appended to " + file);
    EXPECT_EQ(ShowingFavoritesText(file), "Showing favorites file (" + file + ")");
}

TEST(Favorites, FailedAppendReportsTheFileAndKeepsWhatItHeld) {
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
    EXPECT_THROW(AppendToFavorites(dir.File("no/such/folder.txt"), {"x"}), EKarbuleError);
}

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

TEST(Favorites, FileInAFolderJoinsByThePlatformsRule) {
    EXPECT_EQ(FavoritesFileIn("/home/u", TPathRule::Posix), "/home/u/Favorites.txt");
    EXPECT_EQ(FavoritesFileIn("/", TPathRule::Posix), "/Favorites.txt");
    EXPECT_EQ(FavoritesFileIn(R"(C:\)", TPathRule::Windows), R"(C:\\Favorites.txt)");
    EXPECT_EQ(FavoritesFileIn(R"(D:\work)", TPathRule::Windows), R"(D:\work\Favorites.txt)");
}

} // namespace
} // namespace karbules
