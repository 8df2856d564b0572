// Which settings file a copy of the program uses, where it finds its read-me,
// where its favourites go by default, and the first run's selection of the
// sample collection.
#include "session/SettingsLocation.h"

#include "TestFiles.h"
#include "generated/InstallLayout.h"
#include "os/Paths.h"
#include "pick/FileList.h"
#include "session/Favorites.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace karbules {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

using test::TEnvironment;

TEST(SettingsLocation, InstalledCopyUsesThePerUserFileEvenWhereItCouldWrite) {
#ifdef _WIN32
    GTEST_SKIP()
        << "on Windows a copy keeps its settings beside itself wherever that folder can be written";
#else
    // The tests run as root, who may write into any program folder: an
    // installed copy must still never keep its settings there, not even when
    // an old file lies beside it.
    test::TTempDir dir;
    const auto programs = dir.Path() / "bin";
    fs::create_directories(programs);
    WriteBytes((programs / "Karbules.ini").string(), "[General]\r\nCount=0\r\n");
    TEnvironment config("XDG_CONFIG_HOME", dir.File("config"));

    const auto executable = (programs / "karbules").string();
    EXPECT_TRUE(IsInstalledCopy(executable, {"/usr/bin", programs.string() + "/"}));
    EXPECT_EQ(SettingsFilePath(executable, {programs.string()}),
              dir.File("config") + "/Karbules/Karbules.ini");
    // The same folder not counted as installed: the file beside it wins.
    EXPECT_FALSE(IsInstalledCopy(executable, {"/usr/bin"}));
    EXPECT_EQ(SettingsFilePath(executable, {"/usr/bin"}), (programs / "Karbules.ini").string());
#endif
}

TEST(SettingsLocation, ACopyThatCameWithTheUninstallerIsInstalledWhereverItLies) {
    // The Windows installer lets the user choose the folder; what it always
    // leaves is its uninstaller above the programs.
    test::TTempDir dir;
    const auto top = dir.Path() / "Karbules";
    const auto programs = top / "bin";
    fs::create_directories(programs);
    TEnvironment config("XDG_CONFIG_HOME", dir.File("config"));
    TEnvironment data("XDG_DATA_HOME", dir.File("data"));
    const std::vector<std::string> noSystemFolder{"/usr/bin"};
    const auto executable = (programs / "karbules").string();
    ASSERT_EQ(SettingsFilePath(executable, noSystemFolder), (programs / "Karbules.ini").string());

    WriteBytes((top / UninstallerFileName).string(), "");
    EXPECT_TRUE(IsInstalledCopy(executable, noSystemFolder));
    EXPECT_EQ(SettingsFilePath(executable, noSystemFolder), UserSettingsFilePath());
    EXPECT_EQ(DefaultFavoritesFile(executable, UserSettingsFilePath(), noSystemFolder),
              FavoritesFileIn(UserDataFolder()));
    // Beside the programs themselves it is no sign of an installed copy.
    EXPECT_FALSE(IsInstalledCopy((top / "karbules").string(), noSystemFolder));
}

TEST(SettingsLocation, ACopyInAFolderNamedBeyondAsciiKeepsItsFilesThere) {
    // Names are UTF-8 text; on Windows a path made from them as narrow
    // text would take them in the code page and name another folder.
    test::TTempDir dir;
    const std::string top = dir.File("Mes programmes \xc3\xa0 moi");
    const std::string programs = top + "/bin";
    fs::create_directories(os::PathOf(programs));
    TEnvironment config("XDG_CONFIG_HOME", dir.File("config"));
    const std::vector<std::string> noSystemFolder{"/usr/bin"};
    const std::string executable = programs + "/karbules";
    const std::string settings = SettingsFilePath(executable, noSystemFolder);
    EXPECT_EQ(os::PathOf(settings), os::PathOf(programs + "/Karbules.ini"));
    EXPECT_EQ(os::PathOf(DefaultFavoritesFile(executable, settings, noSystemFolder)),
              os::PathOf(programs + "/Favorites.txt"));
    EXPECT_EQ(os::PathOf(ReadmeFilePath(executable)),
              (os::PathOf(programs) / layout::SamplesFromBin / "Readme.txt").lexically_normal());
}

TEST(SettingsLocation, SystemFoldersCountAsInstalled) {
    for (const char* executable : {"/usr/bin/karbules", "/usr/local/bin/karbules-cli"})
        EXPECT_TRUE(IsInstalledCopy(executable)) << executable;
    EXPECT_TRUE(IsInstalledCopy(std::string(layout::InstalledBinFolder) + "/karbules"));
    EXPECT_FALSE(IsInstalledCopy("/home/someone/karbules/bin/karbules"));
}

TEST(SettingsLocation, PerUserFileFollowsTheBaseDirectoryRules) {
#ifdef _WIN32
    GTEST_SKIP() << "the base directory rules are POSIX's; Windows takes its known folders "
                    "(UserFoldersWindowsTest)";
#else
    struct TCase {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const TCase cases[] = {
        {"set", "/cfg", "/cfg/Karbules/Karbules.ini"},
        {"unset", std::nullopt, "/home/u/.config/Karbules/Karbules.ini"},
        {"empty", "", "/home/u/.config/Karbules/Karbules.ini"},
        {"relative, so ignored", "cfg", "/home/u/.config/Karbules/Karbules.ini"},
    };
    TEnvironment home("HOME", "/home/u");
    for (const auto& c : cases) {
        TEnvironment config("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(UserSettingsFilePath(), c.expected) << c.name;
    }
#endif
}

TEST(SettingsLocation, ComputingThePathMakesNothing) {
    test::TTempDir dir;
    TEnvironment config("XDG_CONFIG_HOME", dir.File("config"));
    SettingsFilePath("/usr/bin/karbules");
    EXPECT_FALSE(fs::exists(dir.File("config")));
}

// A program folder with the sample collection laid out beside it.
struct TInstalledTree {
    test::TTempDir dir;
    std::string executable = (dir.Path() / "bin" / "karbules-cli").string();
    fs::path samples = fs::path(SampleFolder(executable));
    std::string ini = dir.File("Karbules.ini");

    TInstalledTree() {
        fs::create_directories(dir.Path() / "bin");
        fs::create_directories(samples);
        WriteBytes((samples / "b.txt").string(), "one\n%\ntwo\n");
        WriteBytes((samples / "b.txt.ndx").string(), "1\r\n");
        WriteBytes((samples / "a.txt").string(), "x\n%\ny\n%\nz\n");
        WriteBytes((samples / "a.txt.ndx").string(), "1\r\n3\r\n");
    }
};

TEST(FirstRun, SelectsEveryIndexOfTheSampleCollection) {
    TInstalledTree tree;
    EXPECT_EQ(tree.samples, (tree.dir.Path() / "bin" / layout::SamplesFromBin).lexically_normal());
    ASSERT_TRUE(SelectSamplesOnFirstRun(tree.ini, tree.samples.string()));

    const auto list = LoadFileList(TIniFile(tree.ini), nullptr);
    ASSERT_EQ(list.IndexFiles.size(), 2u);
    EXPECT_EQ(list.IndexFiles[0], (tree.samples / "a.txt.ndx").string());
    EXPECT_EQ(list.IndexFiles[1], (tree.samples / "b.txt.ndx").string());
    EXPECT_EQ(list.TotalKarbules, 3);
}

TEST(FirstRun, AnExistingSettingsFileIsLeftAlone) {
    // A user who removed every file keeps that choice: the notice that no
    // file is selected must stay, so only a missing file counts as a first run.
    for (const std::string content : {"[General]\r\nCount=0\r\n", ""}) {
        TInstalledTree tree;
        WriteBytes(tree.ini, content);
        EXPECT_FALSE(SelectSamplesOnFirstRun(tree.ini, tree.samples.string()));
        EXPECT_EQ(ReadBytes(tree.ini), content);
    }
}

TEST(FirstRun, WithoutSamplesNoSettingsFileIsMade) {
    TInstalledTree tree;
    fs::remove_all(tree.samples);
    EXPECT_FALSE(SelectSamplesOnFirstRun(tree.ini, tree.samples.string()));
    EXPECT_FALSE(fs::exists(tree.ini));
}

TEST(FirstRun, PreparingTwiceSelectsOnce) {
    TInstalledTree tree;
    TEnvironment config("XDG_CONFIG_HOME", tree.dir.File("config"));
    // Not installed and its folder writable: the file lies beside it.
    const auto ini = PrepareSettingsFile(tree.executable);
    ASSERT_EQ(ini, tree.dir.File("bin/Karbules.ini"));
    TIniFile(ini).WriteString("General", "Count", "0");
    EXPECT_EQ(PrepareSettingsFile(tree.executable), ini);
    EXPECT_TRUE(LoadFileList(TIniFile(ini), nullptr).IndexFiles.empty());
}

TEST(Readme, LiesBesideTheSampleCollectionWhateverElseIsThere) {
    // Not in the documentation folder, which a system may be set up to leave
    // out, nor beside the program: one place, in the build folder as in an
    // installed copy.
    test::TTempDir dir;
    const auto executable = (dir.Path() / "bin" / "karbules").string();
    const fs::path wanted = fs::path(SampleFolder(executable)) / "Readme.txt";
    EXPECT_EQ(ReadmeFilePath(executable), wanted.string());

    fs::create_directories(dir.Path() / "bin");
    fs::create_directories(dir.Path() / "share" / "doc" / "karbules");
    WriteBytes(dir.File("bin/Readme.txt"), "beside");
    WriteBytes(dir.File("share/doc/karbules/Readme.txt"), "doc");
    EXPECT_EQ(ReadmeFilePath(executable), wanted.string());
}

TEST(UserData, FolderFollowsTheBaseDirectoryRules) {
#ifdef _WIN32
    GTEST_SKIP() << "the base directory rules are POSIX's; Windows takes its known folders "
                    "(UserFoldersWindowsTest)";
#else
    struct TCase {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const TCase cases[] = {
        {"set", "/data", "/data/karbules"},
        {"unset", std::nullopt, "/home/u/.local/share/karbules"},
        {"empty", "", "/home/u/.local/share/karbules"},
        {"relative, so ignored", "data", "/home/u/.local/share/karbules"},
    };
    TEnvironment home("HOME", "/home/u");
    for (const auto& c : cases) {
        TEnvironment data("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(UserDataFolder(), c.expected) << c.name;
    }
#endif
}

TEST(FavoritesDefault, BesideAPortableCopysSettingsElseInTheUsersDataFolder) {
    // Never the current folder: a start from a menu or a terminal elsewhere
    // must find the same file.
    struct TCase {
        const char* name;
        bool installed;
        std::string settings; // under the test's folder
        std::string expected; // under the test's folder
    };
    const TCase cases[] = {
        {"portable, settings beside it", false, "bin/Karbules.ini", "bin/Favorites.txt"},
        {"portable, the same folder spelt otherwise", false, "bin/../bin/./Karbules.ini",
         "bin/Favorites.txt"},
        {"portable, per-user settings (its folder is read-only)", false,
         "config/Karbules/Karbules.ini", "data/karbules/Favorites.txt"},
        {"installed", true, "config/Karbules/Karbules.ini", "data/karbules/Favorites.txt"},
        {"installed, settings said to lie beside it", true, "bin/Karbules.ini",
         "data/karbules/Favorites.txt"},
    };
    test::TTempDir dir;
    fs::create_directories(dir.Path() / "bin");
    const std::string executable = dir.File("bin/karbules");
    const std::vector<std::string> installedIn{dir.File("bin")};
    const std::vector<std::string> noSystemFolder{"/usr/bin"};
    TEnvironment data("XDG_DATA_HOME", dir.File("data"));
    for (const auto& c : cases) {
        EXPECT_EQ(DefaultFavoritesFile(executable, dir.File(c.settings),
                                       c.installed ? installedIn : noSystemFolder),
                  dir.File(c.expected))
            << c.name;
    }
    // Computing it makes nothing.
    EXPECT_FALSE(fs::exists(dir.File("data")));
}

TEST(FavoritesDefault, FirstAppendMakesItsFolderButNoOther) {
    // The user data folder is the program's own; a folder the user chose
    // and then removed stays an error.
    test::TTempDir dir;
    TEnvironment data("XDG_DATA_HOME", dir.File("data"));
    const std::string own = DefaultFavoritesFile("/usr/bin/karbules", UserSettingsFilePath());
    ASSERT_EQ(own, dir.File("data/karbules/Favorites.txt"));
    AppendToFavorites(own, {"kept"});
    EXPECT_EQ(ReadBytes(own), "kept\r\n\r\n\r\n\r\n");

    EXPECT_THROW(AppendToFavorites(dir.File("data/other/Favorites.txt"), {"x"}), EKarbuleError);
    EXPECT_FALSE(fs::exists(dir.File("data/other")));
}

} // namespace
} // namespace karbules
