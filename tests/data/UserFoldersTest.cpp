// The user's folders by the base directory rules, and every caller that
// builds on them falling back the same way.
#include "os/UserFolders.h"

#include "TestFiles.h"
#include "pick/Collections.h"
#include "pick/PickCache.h"
#include "session/SettingsLocation.h"

#include <functional>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

namespace karbules {
namespace {

using test::TEnvironment;

// The home folder the user database gives the user running the test.
std::string DatabaseHome() {
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir && *user->pw_dir == '/' ? user->pw_dir : "/";
}

// "~" in an expected path stands for DatabaseHome().
std::string Expand(const std::string& path) {
    return path.rfind("~", 0) == 0 ? DatabaseHome() + path.substr(1) : path;
}

TEST(UserFolders, FollowTheBaseDirectoryRules) {
    struct TRow {
        const char* name;
        std::optional<std::string> home;
        const char* variable;
        std::optional<std::string> value;
        std::function<std::string()> folder;
        std::string expected;
    };
    const auto unset = std::nullopt;
    const std::vector<TRow> table = {
        {"config set", "/h", "XDG_CONFIG_HOME", "/c", ConfigHome, "/c"},
        {"config unset", "/h", "XDG_CONFIG_HOME", unset, ConfigHome, "/h/.config"},
        {"config empty", "/h", "XDG_CONFIG_HOME", "", ConfigHome, "/h/.config"},
        {"config relative", "/h", "XDG_CONFIG_HOME", "c", ConfigHome, "/h/.config"},
        {"data set", "/h", "XDG_DATA_HOME", "/d", DataHome, "/d"},
        {"data unset", "/h", "XDG_DATA_HOME", unset, DataHome, "/h/.local/share"},
        {"data relative", "/h", "XDG_DATA_HOME", "d", DataHome, "/h/.local/share"},
        {"cache set", "/h", "XDG_CACHE_HOME", "/k", CacheHome, "/k"},
        {"cache unset", "/h", "XDG_CACHE_HOME", unset, CacheHome, "/h/.cache"},
        {"cache relative", "/h", "XDG_CACHE_HOME", "k", CacheHome, "/h/.cache"},
        {"runtime set", "/h", "XDG_RUNTIME_DIR", "/run/user/7", RuntimeFolder, "/run/user/7"},
        {"runtime unset: the cache", "/h", "XDG_RUNTIME_DIR", unset, RuntimeFolder, "/h/.cache"},
        {"runtime relative", "/h", "XDG_RUNTIME_DIR", "r", RuntimeFolder, "/h/.cache"},
        {"home with a slash", "/h/", "XDG_DATA_HOME", unset, DataHome, "/h/.local/share"},
        {"home unset", unset, "XDG_CONFIG_HOME", unset, ConfigHome, "~/.config"},
        {"home empty", "", "XDG_DATA_HOME", unset, DataHome, "~/.local/share"},
        {"home relative", "h", "XDG_CACHE_HOME", unset, CacheHome, "~/.cache"},
        {"home relative, data set", "h", "XDG_DATA_HOME", "/d", DataHome, "/d"},
        {"the home folder itself", "h", "XDG_DATA_HOME", unset, HomeFolder, "~"},
    };
    // Only the variable of the row is set: the others must not leak in.
    TEnvironment cache("XDG_CACHE_HOME", unset);
    for (const auto& row : table) {
        TEnvironment home("HOME", row.home);
        TEnvironment variable(row.variable, row.value);
        EXPECT_EQ(row.folder(), Expand(row.expected)) << row.name;
    }
}

// Without HOME and the variables, every folder of ours lies under the
// user database's home folder: none under the current folder, none lost.
TEST(UserFolders, EveryCallerFallsBackToTheSameHome) {
    TEnvironment home("HOME", std::nullopt);
    std::vector<std::unique_ptr<TEnvironment>> variables;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        variables.push_back(std::make_unique<TEnvironment>(name, std::nullopt));
    struct TRow {
        const char* name;
        std::function<std::string()> folder;
        std::string expected;
    };
    const std::vector<TRow> table = {
        {"settings", UserSettingsFilePath, "~/.config/Karbules/Karbules.ini"},
        {"data", UserDataFolder, "~/.local/share/karbules"},
        {"collections", CollectionsFolder, "~/.local/share/karbules/collections"},
        {"pick cache", PickCacheFolder, "~/.cache/karbules"},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.folder(), Expand(row.expected)) << row.name;
}

} // namespace
} // namespace karbules
