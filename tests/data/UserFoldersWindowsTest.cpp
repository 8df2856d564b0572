// The user's folders on Windows: the known folders, which the XDG variables
// move only when they hold a path of this system (as tests and portable
// set-ups give them), not a POSIX shell's.
#include "TestFiles.h"
#include "os/UserFolders.h"
#include "pick/PickCache.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace karbules {
namespace {

using test::TEnvironment;

// What the system sets for the user's session.
std::string SessionVariable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct TFolder {
    const char* Name;
    const char* Variable;
    std::function<std::string()> Folder;
    const char* KnownAs; // the session's variable for the known folder
};

class UserFoldersOnWindows : public ::testing::TestWithParam<TFolder> {};

TEST_P(UserFoldersOnWindows, AreTheKnownFoldersUnlessAVariableMovesThem) {
    const TFolder& folder = GetParam();
    const std::string known = SessionVariable(folder.KnownAs);
    ASSERT_FALSE(known.empty()) << folder.KnownAs << " is not set";
    {
        const TEnvironment unset(folder.Variable, std::nullopt);
        EXPECT_EQ(std::filesystem::path(folder.Folder()), std::filesystem::path(known));
    }
    for (const char* ignored : {"/home/user/.config", "relative\\folder", ""}) {
        const TEnvironment posixPath(folder.Variable, ignored);
        EXPECT_EQ(std::filesystem::path(folder.Folder()), std::filesystem::path(known)) << ignored;
    }
    for (const char* moved : {"D:\\moved", "D:/moved", "\\\\server\\share\\moved"}) {
        const TEnvironment set(folder.Variable, moved);
        EXPECT_EQ(folder.Folder(), std::string(moved));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachFolder, UserFoldersOnWindows,
    ::testing::Values(TFolder{"Config", "XDG_CONFIG_HOME", ConfigHome, "APPDATA"},
                      TFolder{"Data", "XDG_DATA_HOME", DataHome, "APPDATA"},
                      TFolder{"Cache", "XDG_CACHE_HOME", CacheHome, "LOCALAPPDATA"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(UserFoldersOnWindows, TheHomeIsTheProfileAndTheRuntimeFolderTheCache) {
    const TEnvironment home("HOME", "/home/user");
    EXPECT_EQ(std::filesystem::path(HomeFolder()),
              std::filesystem::path(SessionVariable("USERPROFILE")));
    const TEnvironment runtime("XDG_RUNTIME_DIR", std::nullopt);
    const TEnvironment cache("XDG_CACHE_HOME", "C:\\cache");
    EXPECT_EQ(RuntimeFolder(), "C:\\cache");
}

// The pick cache, as one caller, lies in the local (not roaming) folder.
TEST(UserFoldersOnWindows, ThePickCacheStaysOnThisMachine) {
    const TEnvironment cache("XDG_CACHE_HOME", std::nullopt);
    EXPECT_EQ(std::filesystem::path(PickCacheTemporaryFolder()).parent_path().parent_path(),
              std::filesystem::path(SessionVariable("LOCALAPPDATA")));
}

// A cache folder named beyond ASCII (a user's name) is the folder the
// record goes to and comes back from.
TEST(UserFoldersOnWindows, ThePickCacheKeepsAFolderNamedBeyondAscii) {
    const test::TTempDir dir;
    const std::string cacheHome = dir.File("J\xc3\xbcrgen-\xe5\x90\x8d");
    const TEnvironment cache("XDG_CACHE_HOME", cacheHome);
    const std::string karbuleFile = dir.File("karbules");
    test::WriteBytes(karbuleFile, "one\n%\n");
    TPickCache record;
    record.KarbuleFile = karbuleFile;
    record.IndexFile = karbuleFile + ".ndx";
    record.Karbule.Known = true;
    record.Karbule.Identity.Size = 6;
    record.Karbule.Identity.ModifiedSec = 1;
    record.Karbule.Lines = 2;
    record.Karbule.Marks = {0};
    StorePickCache(record);
    const std::u8string utf8(cacheHome.begin(), cacheHome.end());
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(utf8) / "karbules"));
    EXPECT_EQ(LoadPickCache(karbuleFile, karbuleFile + ".ndx").Karbule.Lines, 2u);
}

} // namespace
} // namespace karbules
