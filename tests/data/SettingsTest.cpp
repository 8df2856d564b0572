/*
 * Checks how options travel between a TStoredOptions record and the "[General]" section of an ini
 * file, how progress is reset, and where the ini file lies. The loading tests write exact bytes
 * into a fresh temporary folder, run LoadOptions over a record that already holds values, and look
 * at the fields; the saving tests compare the bytes SaveOptions leaves behind. LoadOptions
 * overwrites what it can read and otherwise leaves the record mostly alone, so what the record
 * holds beforehand is part of each case. The last two tests need no ini contents: they ask only
 * for a path, one of them from a process without write access.
 */
#include "store/Settings.h"

#include "TestFiles.h"
#include "session/SettingsLocation.h"
#include "store/IniFile.h"

#include <gtest/gtest.h>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// The ini file is never created, so each lookup misses. Favorites is filled in first because its
// survival shows that loading leaves the caller's value in place instead of clearing it.
TEST(Settings, MissingFileKeepsEveryDefault) {
    test::TTempDir dir;
    TStoredOptions options;
    options.Favorites = "/start/Favorites.txt";
    LoadOptions(TIniFile(dir.File("Karbules.ini")), options);
    EXPECT_EQ(options.Favorites, "/start/Favorites.txt");
    EXPECT_TRUE(options.AlwaysOnTop);
    EXPECT_TRUE(options.TerminalStyle);
    EXPECT_TRUE(options.Settings.Pondered);
    EXPECT_TRUE(options.Settings.StartWithWindows);
    EXPECT_EQ(options.Settings.StartupDelay, 5000);
    EXPECT_EQ(options.Settings.WindowBgColor, 0);
    EXPECT_EQ(options.Settings.WindowFontColor, 0xE0E0E0);
    EXPECT_EQ(options.Settings.BarBgColor, 0x400000);
    EXPECT_EQ(options.Settings.BarFontColor, 0xFFFFFF);
    EXPECT_EQ(options.Settings.BarInactiveColor, 0x4E3D3D);
}

// A missing key keeps what the record holds, except the startup delay,
// which falls back to its default.
TEST(Settings, MissingStartupDelayTakesTheDefaultNotTheRecord) {
    test::TTempDir dir;
    // The section exists and holds one key, so the other lookups fail on the key and not for want
    // of a file or section.
    WriteBytes(dir.File("k.ini"), "[General]\nFavorites=/f.txt\n");
    TStoredOptions options;
    // 123 differs from the default of 5000, so the result tells which of the two a missing key
    // gives. The 7 and the 20 below are likewise no defaults, and must survive.
    options.Settings.StartupDelay = 123;
    options.Settings.WindowBgColor = 7;
    options.TextSize = 20;
    LoadOptions(TIniFile(dir.File("k.ini")), options);
    EXPECT_EQ(options.Settings.StartupDelay, DefaultStartupDelay);
    EXPECT_EQ(DefaultStartupDelay, 5000);
    EXPECT_EQ(options.Settings.WindowBgColor, 7);
    EXPECT_EQ(options.TextSize, 20);
}

TEST(Settings, ReadsStoredValuesAndFallsBackPerKey) {
    test::TTempDir dir;
    WriteBytes(dir.File("k.ini"), "[General]\nFavorites=/f.txt\nAlways on top=2\n"
                                  "Classic terminal style=yes\nStartup delay=$1388\n"
                                  "Start with Windows=0\nPondered probability=0\n"
                                  "Window background color=255\nFont color=-1\n"
                                  "Inactive color=abc\n");
    // The record starts from its built-in defaults, so a value that cannot be read shows up as the
    // default of its own field while its neighbours still load.
    TStoredOptions options;
    LoadOptions(TIniFile(dir.File("k.ini")), options);
    EXPECT_EQ(options.Favorites, "/f.txt");
    EXPECT_TRUE(options.AlwaysOnTop);
    EXPECT_TRUE(options.TerminalStyle); // "yes" is no number: the default
    EXPECT_EQ(options.Settings.StartupDelay, 5000);
    EXPECT_FALSE(options.Settings.StartWithWindows);
    EXPECT_FALSE(options.Settings.Pondered);
    EXPECT_EQ(options.Settings.WindowBgColor, 255);
    // Colors are taken as stored, without a range: -1 stays -1, unlike the text size, which is
    // brought between limits.
    EXPECT_EQ(options.Settings.BarFontColor, -1);
    // "abc" is no number, so this one key falls back although the color keys before it were read.
    EXPECT_EQ(options.Settings.BarInactiveColor, 0x4E3D3D);
}

TEST(Settings, SavesTheOptionsInTheirOrderAndKeepsTheRest) {
    test::TTempDir dir;
    const auto path = dir.File("k.ini");
    // The section already holds keys that are no options, a second section follows, and lines end
    // in CR LF. All three must come through a save unchanged.
    WriteBytes(path, "[General]\r\nCount=1\r\nFile0=/a.ndx\r\nValue0=3\r\n[/a]\r\nIndex=0\r\n");
    TStoredOptions options;
    options.Favorites = "/home/u/Favorites.txt";
    options.AlwaysOnTop = false;
    // Zero is a real value here and not a sign for "unset": it is written as 0 and must come back
    // as 0, not as the default of 5000.
    options.Settings.StartupDelay = 0;
    TIniFile ini(path);
    SaveOptions(ini, options);
    // New keys go to the end of "[General]", ahead of "[/a]". Flags are written as 1 or 0 and
    // colors in decimal, so the default 0xE0E0E0 appears as 14737632 and 0x400000 as 4194304. No
    // "Left" or "Top" appears, as the record has no window position.
    EXPECT_EQ(ReadBytes(path),
              "[General]\r\nCount=1\r\nFile0=/a.ndx\r\nValue0=3\r\n"
              "Favorites=/home/u/Favorites.txt\r\nAlways on top=0\r\nClassic terminal style=1\r\n"
              "Startup delay=0\r\nStart with Windows=1\r\nPondered probability=1\r\n"
              "Window background color=0\r\nWindow font color=14737632\r\n"
              "Background color=4194304\r\nFont color=16777215\r\nInactive color=5127485\r\n"
              "Notify at login=0\r\nText size=11\r\n[/a]\r\nIndex=0\r\n");
    // A second TIniFile on the same path reads what reached the disk, not what the first object
    // may still hold in memory.
    TStoredOptions back;
    LoadOptions(TIniFile(path), back);
    EXPECT_EQ(back.Favorites, options.Favorites);
    EXPECT_FALSE(back.AlwaysOnTop);
    EXPECT_EQ(back.Settings.StartupDelay, 0);
}

// "Text size" comes after every original key and leaves their reading alone;
// a value out of range is brought into it, one that is no number ignored.
TEST(Settings, TextSizeReadAfterTheOriginalKeys) {
    // The limits are 6 and 48, so 2 is raised to 6 and 400 lowered to 48. A "$" starts a
    // hexadecimal number, so "$10" gives 16, and the case of the key does not matter.
    const struct {
        const char* Stored;
        std::int32_t Read;
    } cases[] = {{"", 11},
                 {"Text size=20\n", 20},
                 {"Text size=2\n", 6},
                 {"Text size=400\n", 48},
                 {"Text size=big\n", 11},
                 {"TEXT SIZE=$10\n", 16}};
    for (const auto& c : cases) {
        test::TTempDir dir;
        // The tested line stands between two other keys set away from their defaults, so damage to
        // the reading of either neighbour would show.
        WriteBytes(dir.File("k.ini"),
                   std::string("[General]\nAlways on top=0\n") + c.Stored + "Inactive color=7\n");
        TStoredOptions options;
        LoadOptions(TIniFile(dir.File("k.ini")), options);
        EXPECT_EQ(options.TextSize, c.Read) << c.Stored;
        EXPECT_FALSE(options.AlwaysOnTop) << c.Stored;
        EXPECT_EQ(options.Settings.BarInactiveColor, 7) << c.Stored;
    }
}

// The window's place is a pair: both keys whole numbers, or no place at all.
TEST(Settings, WindowPositionReadOnlyAsAWholePair) {
    // Negative places are valid, and neither the order nor the case of the two keys counts. An
    // empty value is no number, so "Left=" spoils the pair just as a missing key does.
    const struct {
        const char* Stored;
        std::optional<TWindowPosition> Read;
    } cases[] = {{"", std::nullopt},
                 {"Left=120\nTop=-40\n", TWindowPosition{120, -40}},
                 {"top=0\nleft=1\n", TWindowPosition{1, 0}},
                 {"Left=120\n", std::nullopt},
                 {"Left=120\nTop=high\n", std::nullopt},
                 {"Left=\nTop=3\n", std::nullopt}};
    for (const auto& c : cases) {
        test::TTempDir dir;
        WriteBytes(dir.File("k.ini"), std::string("[General]\n") + c.Stored);
        TStoredOptions options;
        LoadOptions(TIniFile(dir.File("k.ini")), options);
        EXPECT_EQ(options.WindowPosition, c.Read) << c.Stored;
    }
}

// Written after every other option, and only when there is a place to
// store: a desktop that places windows itself leaves the keys as they were.
TEST(Settings, WindowPositionWrittenLastAndOnlyWhenKnown) {
    test::TTempDir dir;
    const auto path = dir.File("k.ini");
    // Half a pair is already stored. Without a position to save, "Top=9" must be neither removed
    // nor completed.
    WriteBytes(path, "[General]\r\nTop=9\r\n[/a]\r\nIndex=0\r\n");
    TStoredOptions options;
    TIniFile ini(path);
    SaveOptions(ini, options);
    const std::string unplaced = ReadBytes(path);
    EXPECT_NE(unplaced.find("Top=9\r\nFavorites="), std::string::npos) << unplaced;
    EXPECT_EQ(unplaced.find("Left="), std::string::npos) << unplaced;

    // Saving again through the same TIniFile changes "Top" on the line where it stands, while
    // "Left", new to the file, is added after "Text size". That is why the two keys end up apart.
    options.WindowPosition = TWindowPosition{-300, 25};
    SaveOptions(ini, options);
    const std::string placed = ReadBytes(path);
    EXPECT_NE(placed.find("Top=25\r\nFavorites="), std::string::npos) << placed;
    EXPECT_NE(placed.find("Text size=11\r\nLeft=-300\r\n[/a]"), std::string::npos) << placed;
    TStoredOptions back;
    LoadOptions(TIniFile(path), back);
    EXPECT_EQ(back.WindowPosition, options.WindowPosition);
}

// The later options read as stored, each falling back alone; the wait
// between karbules is kept between never and a day.
TEST(Settings, LaterOptionsReadPerKey) {
    // The wait is held between 0 and 1440, the minutes of a day: -5 becomes 0 and 100000 becomes
    // 1440. The tray flags are read independently, so "keep running in tray" can be true while the
    // tray icon is off.
    const struct {
        const char* Stored;
        std::int32_t Every;
        const char* Font;
        bool Tray;
        bool Keep;
        bool Follow;
    } cases[] = {{"", 0, "", false, false, false},
                 {"Show another every=15\n", 15, "", false, false, false},
                 {"Show another every=-5\n", 0, "", false, false, false},
                 {"Show another every=100000\n", 1440, "", false, false, false},
                 {"Show another every=soon\n", 0, "", false, false, false},
                 {"Font name=DejaVu Serif\n", 0, "DejaVu Serif", false, false, false},
                 {"Tray icon=1\nKeep running in tray=1\n", 0, "", true, true, false},
                 {"keep running in tray=1\n", 0, "", false, true, false},
                 {"Follow color scheme=1\n", 0, "", false, false, true},
                 {"Follow color scheme=maybe\n", 0, "", false, false, false}};
    for (const auto& c : cases) {
        test::TTempDir dir;
        WriteBytes(dir.File("k.ini"),
                   std::string("[General]\nAlways on top=0\n") + c.Stored + "Inactive color=7\n");
        TStoredOptions options;
        LoadOptions(TIniFile(dir.File("k.ini")), options);
        const TSettings& s = options.Settings;
        EXPECT_EQ(s.ShowAnotherEvery, c.Every) << c.Stored;
        EXPECT_EQ(s.FontName, c.Font) << c.Stored;
        EXPECT_EQ(s.TrayIcon, c.Tray) << c.Stored;
        EXPECT_EQ(s.KeepRunningInTray, c.Keep) << c.Stored;
        EXPECT_EQ(s.FollowColorScheme, c.Follow) << c.Stored;
        EXPECT_FALSE(options.AlwaysOnTop) << c.Stored;
        EXPECT_EQ(s.BarInactiveColor, 7) << c.Stored;
    }
}

// Set, they follow "Text size" and come back as they went; set back to the
// defaults, they leave the file, which then reads as one written before
// they existed.
TEST(Settings, LaterOptionsWrittenOnlyAwayFromTheirDefaults) {
    test::TTempDir dir;
    const auto path = dir.File("k.ini");
    WriteBytes(path, "[General]\r\n[/a]\r\nIndex=0\r\n");
    TIniFile ini(path);
    TStoredOptions options;
    // A first save with defaults puts the ordinary options into the file, so the comparison at the
    // end measures the later options alone.
    SaveOptions(ini, options);
    const std::string before = ReadBytes(path);

    TSettings& s = options.Settings;
    s.ShowAnotherEvery = 30;
    s.FontName = "Noto Serif";
    s.TrayIcon = true;
    s.KeepRunningInTray = true;
    s.FollowColorScheme = true;
    SaveOptions(ini, options);
    const std::string set = ReadBytes(path);
    EXPECT_NE(set.find("Text size=11\r\nShow another every=30\r\nFont name=Noto Serif\r\n"
                       "Tray icon=1\r\nKeep running in tray=1\r\nFollow color scheme=1\r\n"
                       "[/a]"),
              std::string::npos)
        << set;
    TStoredOptions back;
    LoadOptions(TIniFile(path), back);
    EXPECT_EQ(back.Settings.ShowAnotherEvery, 30);
    EXPECT_EQ(back.Settings.FontName, "Noto Serif");
    EXPECT_TRUE(back.Settings.TrayIcon);
    EXPECT_TRUE(back.Settings.KeepRunningInTray);
    EXPECT_TRUE(back.Settings.FollowColorScheme);

    // Only the nested Settings are reset; the other fields of the record have not changed since
    // the first save.
    options.Settings = TSettings();
    // Keys at their default must be deleted, not merely skipped: a skipped "Tray icon=1" would
    // stay in the file and be read as set next time.
    SaveOptions(ini, options);
    EXPECT_EQ(ReadBytes(path), before);
}

TEST(Settings, ResetDeletesEveryProgressAndKeepsEverythingElse) {
    test::TTempDir dir;
    const auto path = dir.File("k.ini");
    // The sections cover both progress keys together, each of them alone, and a foreign key beside
    // one. "Index=0" is deleted like any other value, and a section left empty keeps its header.
    WriteBytes(path, "[General]\r\nCount=1\r\nIndex=7\r\n[/a/one]\r\nIndex=25\r\nRound=3\r\n"
                     "[/gone/two]\r\nRound=1\r\nOther=x\r\n[/a/three]\r\nIndex=0\r\n");
    TIniFile ini(path);
    ResetKarbules(ini);
    // Every section loses these two keys, "General" too; all else stays.
    EXPECT_EQ(ReadBytes(path), "[General]\r\nCount=1\r\n[/a/one]\r\n[/gone/two]\r\nOther=x\r\n"
                               "[/a/three]\r\n");
}

// No file named "karbules" is created: the answer depends on the folder of the given path, not on
// the executable being there.
TEST(SettingsLocation, BesideTheExecutableWhenThatFolderIsWritable) {
    test::TTempDir dir;
    EXPECT_EQ(SettingsFilePath(dir.File("karbules")), dir.File("Karbules.ini"));
}

TEST(SettingsLocation, PerUserFileWhenTheProgramFolderIsReadOnly) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    test::TTempDir dir;
    const auto programs = dir.Path() / "programs";
    const auto config = dir.Path() / "config";
    std::filesystem::create_directories(programs);
    std::filesystem::create_directories(config);
    // Read-only to everyone, its owner included, so the case is the same
    // whether root (working as nobody) or an ordinary user runs the test.
    using std::filesystem::perms;
    std::filesystem::permissions(programs, perms::owner_read | perms::owner_exec |
                                               perms::group_read | perms::group_exec |
                                               perms::others_read | perms::others_exec);
    // The child may run as a user who does not own this folder, yet has to create "Karbules" in
    // it.
    std::filesystem::permissions(config, std::filesystem::perms::all);
    // A failed expectation in the child process would not reach this one, so the lambda answers
    // with an exit code: 1 for a wrong path, 2 for a folder that was not made. The variable it
    // sets stays in the child as well.
    const int code = test::RunUnprivileged([&] {
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        const auto expected = (config / "Karbules" / "Karbules.ini").string();
        // Besides giving the path, this call has to create the folder for it; the next line checks
        // that.
        if (PrepareSettingsFile((programs / "karbules").string()) != expected) return 1;
        return std::filesystem::is_directory(config / "Karbules") ? 0 : 2;
    });
    EXPECT_EQ(code, 0);
#endif
}

} // namespace
} // namespace karbules
