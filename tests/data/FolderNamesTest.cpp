// A copy of the program unpacked into a folder whose name goes beyond ASCII
// (a user's own folder often does) works there as anywhere else: the core
// keeps such names as UTF-8, and every file it makes lands in that folder,
// not in one whose name was read in another encoding.
#include "TestFiles.h"
#include "os/Paths.h"
#include "pick/IndexFile.h"
#include "pick/Random.h"
#include "session/Favorites.h"
#include "session/Session.h"
#include "session/SettingsLocation.h"
#include "store/SettingsLock.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace karbules {
namespace {

namespace fs = std::filesystem;

struct TFolderName {
    const char* Case;
    const char8_t* Name;
};

class FolderNames : public ::testing::TestWithParam<TFolderName> {
protected:
    void SetUp() override {
        const std::u8string name = GetParam().Name;
        folder = dir.File(std::string(name.begin(), name.end()));
        fs::create_directories(os::PathOf(folder) / "bin");
        fs::create_directories(os::PathOf(folder) / "share" / "karbules");
    }

    // The names in one of the copy's folders, as the system lists them.
    std::vector<std::string> NamesIn(const std::string& subFolder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(os::PathOf(folder) / subFolder))
            names.push_back(os::TextOf(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TTempDir dir;
    std::string folder;
};

TEST_P(FolderNames, APortableCopyKeepsEveryFileItMakesInItsOwnFolder) {
    const std::string program = os::TextOf(os::PathOf(folder) / "bin" / "karbules-cli.exe");
    test::WriteBytes(program, "");
    const std::string samples = SampleFolder(program);
    const std::string karbules = os::TextOf(os::PathOf(samples) / "Proverbs.txt");
    test::WriteBytes(karbules, "Haste makes waste.\n%\n");
    ASSERT_EQ(CreateIndex(karbules).Separators, 1u);

    const std::string ini = PrepareSettingsFile(program);
    EXPECT_EQ(os::PathOf(ini), os::PathOf(folder) / "bin" / "Karbules.ini")
        << "a copy that may write beside itself keeps its settings there";
    {
        TSession session(ini);
        TMersenneRandom random{7};
        const TNextOutcome next = session.Next({}, random);
        ASSERT_EQ(next.Status, TNextStatus::Picked);
        EXPECT_EQ(next.Pick.Lines.at(0), "Haste makes waste.");
        session.StorePending();
    }
    const std::string favorites = DefaultFavoritesFile(program, ini);
    AppendToFavorites(favorites, {"Haste makes waste."});

    // The settings, their lock and the favourites, and no temporary file
    // left behind by a write that went astray.
    EXPECT_EQ(NamesIn("bin"), (std::vector<std::string>{".Karbules.ini.lock", "Favorites.txt",
                                                        "Karbules.ini", "karbules-cli.exe"}));
    EXPECT_NE(test::ReadBytes(ini).find("Proverbs.txt.ndx"), std::string::npos)
        << "the first run selected the sample collection";
    EXPECT_EQ(ReadFavorites(favorites).Lines.at(0), "Haste makes waste.");
}

TEST_P(FolderNames, TheSettingsLockIsTakenInTheSettingsFolder) {
    const std::string ini = os::TextOf(os::PathOf(folder) / "Karbules.ini");
    const std::string lockFile = TSettingsLock::LockFileOf(ini);
    EXPECT_EQ(os::PathOf(lockFile), os::PathOf(folder) / ".Karbules.ini.lock");
    { const TSettingsLock lock(ini, std::chrono::milliseconds(100)); }
    EXPECT_TRUE(fs::exists(os::PathOf(lockFile)));
}

INSTANTIATE_TEST_SUITE_P(
    Names, FolderNames,
    ::testing::Values(TFolderName{"Blank", u8"Mes programmes"},
                      TFolderName{"Latin1Letters", u8"Mes programmes \u00e0 moi"},
                      TFolderName{"BeyondTheCodePage",
                                  u8"\u30d7\u30ed\u30b0\u30e9\u30e0 \u0421\u0430\u0448\u0430"},
                      TFolderName{"OutsideTheBasicPlane", u8"Karbules \U0001F600"}),
    [](const ::testing::TestParamInfo<TFolderName>& info) { return std::string(info.param.Case); });

} // namespace
} // namespace karbules
