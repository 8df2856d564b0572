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

} // namespace
} // namespace karbules
