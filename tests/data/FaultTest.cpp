// The core's file handling under faults: a full disk, links planted by
// another user, another process holding or changing the settings file,
// files left by a killed write, damaged lines.
#include "TestFiles.h"
#include "format/LineReader.h"
#include "format/StringList.h"
#include "os/ProcessEnd.h"
#include "pick/Collections.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "pick/PickCache.h"
#include "session/Favorites.h"
#include "store/AtomicFile.h"
#include "store/IniFile.h"
#include "store/SettingsLock.h"
#include "text/KarbuleError.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <thread>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#endif

namespace karbules {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

#ifndef _WIN32
constexpr uid_t Nobody = 65534;
constexpr uid_t Stranger = 65533; // a third user, who plants links
#endif

class CoreFaults : public ::testing::Test {
protected:
    test::TTempDir dir;
};

#ifndef _WIN32
// Runs work in a child with a private mount table where `folder` is a tmpfs
// of `kilobytes`; 77 when no such file system can be mounted here.
template <typename Work> int OnSmallTmpfs(const std::string& folder, int kilobytes, Work&& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(77);
        const std::string size = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) ::_exit(77);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

// Fills the file system of folder up to its last block.
void FillUp(const std::string& folder) {
    const std::string filler = folder + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}
#endif

// Each row: how much the settings grow. On a full disk the in-place write
// (the user may write the file but not its folder) must either succeed
// wholly or report failure with the old content intact.
TEST_F(CoreFaults, InPlaceWriteOnAFullDiskTellsTheTruth) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk is a small tmpfs in a mount namespace, which Linux has";
#else
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string mountPoint = dir.File("small");
    fs::create_directory(mountPoint);
    const std::vector<std::size_t> growth = {10, 3000, 20000};
    for (const std::size_t grow : growth) {
        const int code = OnSmallTmpfs(mountPoint, 64, [&] {
            const std::string ini = mountPoint + "/Karbules.ini";
            std::string old = "[General]\r\nCount=0\r\n";
            for (int i = 0; i < 400; ++i)
                old += "[/data/file" + std::to_string(i) + "]\r\nIndex=5\r\nRound=1\r\n";
            WriteBytes(ini, old);
            test::GiveTo(ini, Nobody, Nobody);
            FillUp(mountPoint);
            return test::RunUnprivileged([&] {
                TIniFile settings(ini);
                bool reported = false;
                try {
                    settings.WriteString("General", "Favorites", std::string(grow, 'x'));
                } catch (const EKarbuleError&) {
                    reported = true;
                }
                const std::string now = ReadBytes(ini);
                if (reported) return now == old ? 0 : 1;
                return now.find(std::string(grow, 'x')) != std::string::npos &&
                               now.find("[/data/file399]\r\nIndex=5\r\nRound=1\r\n") !=
                                   std::string::npos
                           ? 0
                           : 2;
            });
        });
        if (code == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
        EXPECT_EQ(code, 0) << "growing by " << grow << " (1: failure reported, file changed;"
                           << " 2: success reported, content wrong)";
    }
#endif
}

TEST_F(CoreFaults, AFailedFavouritesAppendLeavesNoTornEntry) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk is a small tmpfs in a mount namespace, which Linux has";
#else
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string mountPoint = dir.File("small");
    fs::create_directory(mountPoint);
    const int code = OnSmallTmpfs(mountPoint, 64, [&] {
        const std::string favorites = mountPoint + "/Favorites.txt";
        WriteBytes(favorites, "old\r\n\r\n\r\n\r\n");
        FillUp(mountPoint);
        try {
            AppendToFavorites(favorites, {std::string(40000, 'k')});
            return 1;
        } catch (const EKarbuleError&) {
        }
        return ReadBytes(favorites) == "old\r\n\r\n\r\n\r\n" ? 0 : 2;
    });
    if (code == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(code, 0);
#endif
}

#ifndef _WIN32
// Sets or clears the append-only attribute (chattr +a): such a file takes
// appends but cannot be cut back. False where the file system has none.
bool SetAppendOnly(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return done;
}
#endif

// The torn entry of a failed append that cannot be cut back at once is cut
// back by the next reader, once the file lets it; a reader that cannot
// either leaves that to the one after.
TEST_F(CoreFaults, ATornEntryThatCannotBeCutBackIsUndoneLater) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk is a small tmpfs in a mount namespace, which Linux has";
#else
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string mountPoint = dir.File("small");
    fs::create_directory(mountPoint);
    const int code = OnSmallTmpfs(mountPoint, 64, [&] {
        const std::string favorites = mountPoint + "/Favorites.txt";
        const std::string old = "old\r\n\r\n\r\n\r\n";
        WriteBytes(favorites, old);
        FillUp(mountPoint);
        if (!SetAppendOnly(favorites, true)) return 77;
        try {
            AppendToFavorites(favorites, {std::string(40000, 'k')});
            return 1;
        } catch (const EKarbuleError&) {
        }
        if (ReadBytes(favorites).size() <= old.size()) return 3; // nothing was torn
        (void)ReadFavorites(favorites, 1 << 20);
        if (!SetAppendOnly(favorites, false)) return 4;
        (void)ReadFavorites(favorites, 1 << 20);
        return ReadBytes(favorites) == old ? 0 : 2;
    });
    if (code == 77) GTEST_SKIP() << "no tmpfs with file attributes can be mounted here";
    EXPECT_EQ(code, 0) << "1: the append was reported done; 2: the torn entry stayed;"
                       << " 3: the append tore nothing; 4: the attribute stayed";
#endif
}

// Each row: a file the victim writes in a shared folder, sticky or not,
// where a stranger has planted a link to the victim's own file.
TEST_F(CoreFaults, LinksPlantedByAnotherUserAreNotFollowed) {
#ifdef _WIN32
    GTEST_SKIP() << "needs links and other users, which cannot be made under wine";
#else
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two other users";
    const fs::path shared = dir.Path() / "shared";
    const fs::path home = dir.Path() / "victim";
    fs::create_directory(shared);
    fs::create_directory(home);
    test::GiveTo(home, Nobody, Nobody);
    const std::string precious = (home / ".bashrc").string();
    struct TRow {
        std::string name;
        bool dangling; // the link's target does not exist yet
        std::function<void(const std::string&)> write;
    };
    const std::vector<TRow> table = {
        {"k.ndx", false, [&](const std::string&) { CreateIndex((shared / "k").string()); }},
        {"Karbules.ini", false,
         [](const std::string& link) { TIniFile(link).WriteInteger("General", "Count", 0); }},
        {"Favorites.txt", true,
         [](const std::string& link) { AppendToFavorites(link, {"a karbule"}); }},
    };
    for (const mode_t mode : {mode_t(01777), mode_t(0777)})
        for (const auto& row : table) {
            SCOPED_TRACE(mode & S_ISVTX ? "sticky folder" : "folder not sticky");
            ::chmod(shared.c_str(), mode);
            fs::remove(precious);
            if (!row.dangling) {
                WriteBytes(precious, "precious\n");
                test::GiveTo(precious, Nobody, Nobody);
            }
            WriteBytes((shared / "k").string(), "a\n%\nb\n");
            test::GiveTo(shared / "k", Nobody, Nobody);
            const std::string link = (shared / row.name).string();
            fs::remove(link);
            fs::create_symlink(precious, link);
            ASSERT_EQ(::lchown(link.c_str(), Stranger, Stranger), 0);
            const int code = test::RunUnprivileged([&] {
                try {
                    row.write(link);
                } catch (const EKarbuleError& e) {
                    return std::string(e.what()).find(link) != std::string::npos ? 0 : 2;
                }
                return 1;
            });
            EXPECT_EQ(code, 0) << row.name << " (1: written through the link)";
            if (row.dangling)
                EXPECT_FALSE(fs::exists(precious)) << row.name;
            else
                EXPECT_EQ(ReadBytes(precious), "precious\n") << row.name;
        }
    // The user's own link in the same folder is still followed.
    const std::string own = (shared / "own.ini").string();
    WriteBytes(precious, "[General]\r\n");
    test::GiveTo(precious, Nobody, Nobody);
    fs::create_symlink(precious, own);
    ASSERT_EQ(::lchown(own.c_str(), Nobody, Nobody), 0);
    EXPECT_EQ(test::RunUnprivileged([&] {
                  TIniFile(own).WriteInteger("General", "Count", 1);
                  return 0;
              }),
              0);
    EXPECT_EQ(ReadBytes(precious), "[General]\r\nCount=1\r\n");
#endif
}

// Each row: a writer or reader, and what it meets in a folder that the
// attacker owns and everyone may write to (sticky or not): a link the
// attacker planted to the victim's private file. Neither root nor an
// ordinary victim follows it; the victim's file stays as it was and
// nothing new appears beside it.
TEST_F(CoreFaults, LinksPlantedByTheFolderOwnerAreNotFollowed) {
#ifdef _WIN32
    GTEST_SKIP() << "needs links and other users, which cannot be made under wine";
#else
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as an attacker and a victim";
    const fs::path shared = dir.Path() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chown(shared.c_str(), Stranger, Stranger), 0);
    struct TRow {
        std::string name;   // the link in the shared folder
        std::string target; // what it leads to in the victim's folder
        std::string before; // the target's content; empty: there is none
        std::function<void(const std::string& link)> use;
    };
    const std::string karbules = "private\n%\nsecret\n";
    const std::vector<TRow> table = {
        {"K.ini", ".bashrc", "precious\n",
         [](const std::string& link) { TIniFile(link).WriteInteger("General", "Count", 1); }},
        {"L.ini", ".bashrc", "precious\n",
         [](const std::string& link) { const TSettingsLock lock(link); }},
        {"k.ndx", ".bashrc", "precious\n",
         [&](const std::string&) { CreateIndex((shared / "k").string()); }},
        {"Favorites.txt", ".bashrc", "",
         [](const std::string& link) { AppendToFavorites(link, {"a karbule"}); }},
        {"sayings", "diary", karbules,
         [&](const std::string& link) {
             if (!AddCollections({link}, (shared / "links").string(), {}).IndexFiles.empty())
                 throw std::runtime_error("added");
         }},
        {"index-me", "diary", karbules, [&](const std::string& link) { CreateIndex(link); }},
        // The pick cache's folder in a cache home others may write to.
        {"karbules", "cache/", "",
         [&](const std::string&) {
             const test::TEnvironment cacheHome("XDG_CACHE_HOME", shared.string());
             TPickCache cache;
             cache.KarbuleFile = (shared / "k").string();
             cache.IndexFile = cache.KarbuleFile + ".ndx";
             cache.Origin.Known = true;
             StorePickCache(cache);
         }},
    };
    for (const uid_t victim : {uid_t(0), Nobody}) {
        const fs::path home = dir.Path() / ("victim" + std::to_string(victim));
        fs::create_directory(home);
        test::GiveTo(home.string(), victim, victim);
        ::chmod(home.c_str(), 0700);
        for (const mode_t mode : {mode_t(01777), mode_t(0777)})
            for (const auto& row : table) {
                SCOPED_TRACE(row.name + (victim == 0 ? " as root" : " as nobody") +
                             (mode & S_ISVTX ? " in a sticky folder" : " in an open folder"));
                ::chmod(shared.c_str(), mode);
                const bool folderTarget = row.target.ends_with("/");
                const fs::path target =
                    home / row.target.substr(0, row.target.size() - (folderTarget ? 1 : 0));
                for (const auto& entry : fs::directory_iterator(home))
                    fs::remove_all(entry.path());
                // A folder of the victim's, where nothing may appear.
                if (folderTarget) {
                    fs::create_directory(target);
                    test::GiveTo(target.string(), victim, victim);
                }
                if (!row.before.empty()) {
                    WriteBytes(target.string(), row.before);
                    test::GiveTo(target.string(), victim, victim);
                    ::chmod(target.c_str(), 0600);
                }
                WriteBytes((shared / "k").string(), "a\n%\nb\n");
                test::GiveTo((shared / "k").string(), victim, victim);
                const std::string link = (shared / row.name).string();
                fs::remove(link);
                fs::create_symlink(target, link);
                ASSERT_EQ(::lchown(link.c_str(), Stranger, Stranger), 0);
                const auto attempt = [&] {
                    try {
                        row.use(link);
                    } catch (const std::exception&) {
                    }
                    return 0;
                };
                const int code = victim == 0 ? attempt() : test::RunUnprivileged(attempt);
                EXPECT_EQ(code, 0);
                if (folderTarget)
                    EXPECT_TRUE(fs::is_empty(target)) << "written into through the link";
                else if (row.before.empty())
                    EXPECT_FALSE(fs::exists(target)) << "made through the link";
                else
                    EXPECT_EQ(ReadBytes(target.string()), row.before) << "written through the link";
                std::vector<std::string> beside;
                for (const auto& entry : fs::directory_iterator(home))
                    if (entry.path() != target) beside.push_back(entry.path().string());
                EXPECT_EQ(beside, std::vector<std::string>{}) << "made beside the victim's file";
                for (const auto& entry : fs::recursive_directory_iterator(shared)) {
                    if (!entry.is_regular_file() || entry.path().extension() != ".ndx") continue;
                    EXPECT_EQ(ReadBytes(entry.path().string()).find("secret"), std::string::npos);
                }
                EXPECT_FALSE(fs::exists(shared / "sayings.ndx")) << "the victim's file indexed";
                EXPECT_FALSE(fs::exists(shared / "index-me.ndx")) << "the victim's file indexed";
                fs::remove_all(shared / "links");
                for (const char* made :
                     {"sayings.ndx", "index-me.ndx", ".L.ini.lock", ".K.ini.lock"})
                    fs::remove(shared / made);
            }
    }
    // Root's own link in root's sticky folder is followed, by root and by others.
    const fs::path rootShared = dir.Path() / "tmp";
    fs::create_directory(rootShared);
    ::chmod(rootShared.c_str(), 01777);
    const std::string file = dir.File("sayings.txt");
    WriteBytes(file, "one\n%\ntwo\n");
    fs::create_symlink(file, rootShared / "sayings");
    EXPECT_EQ(test::RunUnprivileged([&] {
                  return LoadStringList((rootShared / "sayings").string()).size() == 3 ? 0 : 1;
              }),
              0);
#endif
}

// A file of another user is refused, not replaced by one they cannot read.
TEST_F(CoreFaults, AnotherUsersFileIsRefusedNotTakenOver) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::string ini = dir.File("Karbules.ini");
    WriteBytes(ini, "[General]\r\n");
    ::chmod(ini.c_str(), 0666);
    test::GiveTo(ini, Stranger, Stranger);
    const int code = test::RunUnprivileged([&] {
        try {
            TIniFile(ini).WriteInteger("General", "Count", 1);
        } catch (const EKarbuleError& e) {
            return std::string(e.what()).find("belongs to another user") != std::string::npos ? 0
                                                                                              : 2;
        }
        return 1;
    });
    EXPECT_EQ(code, 0);
    struct stat st {};
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, Stranger);
    // Root keeps the owner of what it rewrites, in a folder only root may
    // write to (in an open one it refuses too: see the test below).
    ::chmod(dir.Path().c_str(), 0755);
    TIniFile(ini).WriteInteger("General", "Count", 2);
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, Stranger);
#endif
}

// Each row: a writer, and a file of that name that another user made,
// writable by all, in a folder anyone may write to (sticky or not). Nobody
// writes into it, root neither: what we wrote would be theirs to read. The
// user's own file beside it is written as ever.
TEST_F(CoreFaults, AnotherUsersFileInAnOpenFolderIsNotWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file another user owns and to act as a third";
    struct TRow {
        std::string name;
        std::function<void(const std::string&)> write;
    };
    const std::vector<TRow> table = {
        {"Favorites.txt", [](const std::string& file) { AppendToFavorites(file, {"mine"}); }},
        {"Karbules.ini",
         [](const std::string& file) { TIniFile(file).WriteInteger("General", "Count", 1); }},
    };
    const fs::path shared = dir.Path() / "shared";
    fs::create_directory(shared);
    for (const mode_t mode : {mode_t(01777), mode_t(0777)}) {
        ::chmod(shared.c_str(), mode);
        for (const auto& row : table) {
            SCOPED_TRACE(row.name +
                         (mode & S_ISVTX ? " in a sticky folder" : " in an open folder"));
            const std::string file = (shared / row.name).string();
            WriteBytes(file, "theirs\n");
            ::chmod(file.c_str(), 0666);
            test::GiveTo(file, Stranger, Stranger);
            const auto refused = [&] {
                try {
                    row.write(file);
                } catch (const EKarbuleError& e) {
                    return std::string(e.what()).find(
                               file + ": the file belongs to another user") != std::string::npos
                               ? 0
                               : 2;
                }
                return 1;
            };
            EXPECT_EQ(test::RunUnprivileged(refused), 0) << "as nobody (1: written)";
            EXPECT_EQ(refused(), 0) << "as root (1: written)";
            EXPECT_EQ(ReadBytes(file), "theirs\n");

            fs::remove(file);
            EXPECT_EQ(test::RunUnprivileged([&] {
                          row.write(file);
                          return 0;
                      }),
                      0);
            EXPECT_NE(ReadBytes(file), "");
            fs::remove(file);
        }
    }
#endif
}

// kill -9 in the middle of a favourites append of 8 MB, each time once the
// file has grown by another part of the entry: the next use of the file
// (another append, or reading it) finds the entry whole or not at all.
TEST_F(CoreFaults, AKilledFavouritesAppendLeavesNoTornEntry) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a forked process; Windows has no fork";
#else
    const std::string favorites = dir.File("Favorites.txt");
    const std::string old = "old\r\n\r\n\r\n\r\n";
    const std::string big(8 << 20, 'k');
    const std::string entry = big + "\r\n\r\n\r\n\r\n";
    const std::string next = "next\r\n\r\n\r\n\r\n";
    int torn = 0;
    int completed = 0;
    const int kills = 20;
    for (int i = 0; i < kills; ++i) {
        WriteBytes(favorites, old);
        const pid_t child = ::fork();
        if (child == 0) {
            AppendToFavorites(favorites, {big});
            ::_exit(0);
        }
        const auto grown = static_cast<off_t>(old.size() + entry.size() * i / kills);
        for (struct stat st{}; ::waitpid(child, nullptr, WNOHANG) == 0;) {
            if (::stat(favorites.c_str(), &st) == 0 && st.st_size > grown) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
                break;
            }
        }
        // Every other round the next use is a reader.
        if (i % 2) (void)ReadFavorites(favorites, 64);
        AppendToFavorites(favorites, {"next"});
        const std::string now = ReadBytes(favorites);
        if (now == old + entry + next)
            ++completed;
        else if (now != old + next)
            ++torn;
    }
    EXPECT_EQ(torn, 0) << "of " << kills << " kills (" << completed << " appends were whole)";
#endif
}

// An append killed half-way leaves its note; the user then rewrites the
// file in place (same inode) to a length between the note's two. The next
// append, or Show favorites, keeps the user's text: only what the append
// wrote is ever cut back.
TEST_F(CoreFaults, AStaleAppendNoteLeavesTheUsersOwnTextAlone) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a forked process; Windows has no fork";
#else
    const std::string favorites = dir.File("Favorites.txt");
    const std::string old = "old\r\n\r\n\r\n\r\n";
    const std::string big(8 << 20, 'k');
    const std::string mine = std::string(1000000, 'u') + "\r\n";
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "shown" : "appended to");
        for (bool torn = false; !torn;) {
            WriteBytes(favorites, old);
            const pid_t child = ::fork();
            if (child == 0) {
                AppendToFavorites(favorites, {big});
                ::_exit(0);
            }
            for (struct stat st{}; ::waitpid(child, nullptr, WNOHANG) == 0;) {
                if (::stat(favorites.c_str(), &st) == 0 && st.st_size > off_t(old.size() + 4096)) {
                    ::kill(child, SIGKILL);
                    ::waitpid(child, nullptr, 0);
                    break;
                }
            }
            torn = fs::file_size(favorites) < old.size() + big.size();
        }
        // A shell redirect: the same file, truncated and written again.
        WriteBytes(favorites, mine);
        if (reader) {
            const TFavoritesView view = ReadFavorites(favorites);
            EXPECT_EQ(view.FileBytes, mine.size());
            EXPECT_EQ(ReadBytes(favorites), mine);
        } else {
            AppendToFavorites(favorites, {"next"});
            EXPECT_EQ(ReadBytes(favorites).size(), mine.size() + 12);
        }
    }
#endif
}

// The settings cannot be written (a full disk) when add selects what it
// made usable: the links and indexes made in the collections folder go
// again, nothing is selected, and the failure is reported.
TEST_F(CoreFaults, AnAddWhoseSelectionFailsLeavesNoLinks) {
#ifdef _WIN32
    GTEST_SKIP() << "a full disk is a small tmpfs in a mount namespace, which Linux has";
#else
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string mountPoint = dir.File("small");
    const std::string sys = dir.File("sys");
    const std::string links = dir.File("links");
    fs::create_directory(mountPoint);
    fs::create_directory(sys);
    for (const char* name : {"art", "jokes", "proverbs"})
        WriteBytes(sys + "/" + name, std::string(name) + "\n%\nmore\n");
    ::chmod(sys.c_str(), 0555); // read-only for nobody: linked, not indexed beside
    const int code = OnSmallTmpfs(mountPoint, 64, [&] {
        test::GiveTo(mountPoint, Nobody, Nobody);
        const std::string ini = mountPoint + "/Karbules.ini";
        return test::RunUnprivileged([&] {
            FillUp(mountPoint);
            const TAddOutcome outcome = AddCollections({sys}, links, {});
            if (outcome.IndexFiles.size() != 3) return 3;
            TIniFile settings(ini);
            try {
                AddToSelection(settings, outcome.IndexFiles);
                return 1;
            } catch (const EKarbuleError&) {
            }
            std::vector<std::string> left;
            for (const auto& entry : fs::recursive_directory_iterator(links))
                if (!entry.is_directory()) left.push_back(entry.path().string());
            return left.empty() ? 0 : 2;
        });
    });
    if (code == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(code, 0) << "(1: the selection was written; 2: links or indexes left; 3: not added)";
#endif
}

// Another copy changed the selection, and moved our keys down the file,
// after we read it: adding to the selection keeps its files, and our reads
// find the keys where they now stand.
TEST_F(CoreFaults, AddingToAStaleSelectionKeepsAnotherCopysFiles) {
    const std::string ini = dir.File("Karbules.ini");
    std::vector<std::string> indexes;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        WriteBytes(dir.File(name), "one\n%\ntwo\n");
        indexes.push_back(CreateIndex(dir.File(name)).IndexFile);
    }
    TIniFile mine(ini);
    SelectKarbuleFiles(mine, {indexes[0]});
    mine.WriteInteger("/k", "Index", 4);
    EXPECT_EQ(mine.ReadInteger("/k", "Index", -1), 4);
    TIniFile theirs(ini);
    theirs.Update([&](TIniFile& w) {
        SelectKarbuleFiles(w, {indexes[0], indexes[1]});
        w.WriteString("/k", "Padding", "x");
    });
    theirs.WriteString("/a", "Index", "7");
    const TFileList list = AddToSelection(mine, {indexes[2]});
    EXPECT_EQ(list.IndexFiles, indexes);
    EXPECT_EQ(LoadFileList(TIniFile(ini), nullptr).IndexFiles, indexes);
    EXPECT_EQ(mine.ReadInteger("/k", "Index", -1), 4);
    EXPECT_EQ(mine.ReadString("/k", "Padding", ""), "x");
    EXPECT_EQ(mine.ReadInteger("/a", "Index", -1), 7);
}

// Another process changed the file after we read it: our write keeps its change.
TEST_F(CoreFaults, AWriteKeepsWhatAnotherProcessWroteMeanwhile) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a forked process; Windows has no fork";
#else
    const std::string ini = dir.File("Karbules.ini");
    TIniFile mine(ini);
    const pid_t other = ::fork();
    if (other == 0) {
        TIniFile(ini).WriteString("General", "File0", "/theirs.ndx");
        ::_exit(0);
    }
    ::waitpid(other, nullptr, 0);
    mine.WriteInteger("/k", "Index", 4);
    EXPECT_EQ(ReadBytes(ini), "[General]\r\nFile0=/theirs.ndx\r\n[/k]\r\nIndex=4\r\n");
#endif
}

// Another program edits the file in place to the same size and puts its
// time back: the change time still tells, so our next write starts from the
// edit instead of writing our old copy back over it.
TEST_F(CoreFaults, ASameSizeEditWithItsTimePutBackIsSeen) {
    const std::string ini = dir.File("Karbules.ini");
    WriteBytes(ini, "[General]\r\nFile0=/mine.ndx\r\n");
    TIniFile mine(ini);
    const auto before = test::TimesOf(ini);
    ASSERT_TRUE(before);
    {
        std::fstream file(ini, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(18);
        ASSERT_TRUE(file.write("hers", 4));
    }
    ASSERT_TRUE(test::SetTimes(ini, *before));
    ASSERT_EQ(ReadBytes(ini), "[General]\r\nFile0=/hers.ndx\r\n");
    EXPECT_TRUE(mine.ReloadIfChanged());
    mine.WriteInteger("/k", "Index", 4);
    EXPECT_EQ(ReadBytes(ini), "[General]\r\nFile0=/hers.ndx\r\n[/k]\r\nIndex=4\r\n");
}

// The lock file is the user's alone, root's too: another user who could
// open it could hold it and make every write wait and fail.
TEST_F(CoreFaults, TheLockFileIsMadeForItsUserOnly) {
#ifdef _WIN32
    GTEST_SKIP() << "modes and the umask are POSIX's; on Windows the folder's access list decides";
#else
    const std::string ini = dir.File("Karbules.ini");
    const mode_t mask = ::umask(0);
    { const TSettingsLock lock(ini); }
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(TSettingsLock::LockFileOf(ini).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
#endif
}

#ifndef _WIN32
// Another process holding a settings file's lock until the object goes.
class THeldSettingsLock {
public:
    explicit THeldSettingsLock(const std::string& ini) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        FHolder = ::fork();
        if (FHolder == 0) {
            const TSettingsLock lock(ini);
            if (::write(ready[1], "x", 1) != 1) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        char byte;
        FHeld = FHolder > 0 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~THeldSettingsLock() {
        if (FHolder <= 0) return;
        ::kill(FHolder, SIGKILL);
        ::waitpid(FHolder, nullptr, 0);
    }
    THeldSettingsLock(const THeldSettingsLock&) = delete;
    THeldSettingsLock& operator=(const THeldSettingsLock&) = delete;
    bool Held() const { return FHeld; }

private:
    pid_t FHolder = -1;
    bool FHeld = false;
};
#endif

TEST_F(CoreFaults, AHeldLockIsWaitedOnOnlyBriefly) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a forked process; Windows has no fork";
#else
    const std::string ini = dir.File("Karbules.ini");
    auto holder = std::make_optional<THeldSettingsLock>(ini);
    ASSERT_TRUE(holder->Held());
    try {
        const TSettingsLock lock(ini, std::chrono::milliseconds(200));
        ADD_FAILURE() << "the lock was had while another process held it";
    } catch (const EKarbuleError& e) {
        EXPECT_NE(std::string(e.what()).find("is in use by another program"), std::string::npos)
            << e.what();
    }
    holder.reset();
    // Let go, it is had at once; and within one process it nests.
    const TSettingsLock outer(ini, std::chrono::milliseconds(200));
    const TSettingsLock inner(ini, std::chrono::milliseconds(200));
#endif
}

// The program is to end while it waits for a lock another program holds:
// the wait ends within the grace, and a second wait for that lock does not
// wait at all. In a child, as the end cannot be taken back.
TEST_F(CoreFaults, AnEndRequestEndsALockWait) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a forked process; Windows has no fork";
#else
    const std::string ini = dir.File("Karbules.ini");
    THeldSettingsLock holder(ini);
    ASSERT_TRUE(holder.Held());
    const pid_t waiter = ::fork();
    if (waiter == 0) {
        using Clock = std::chrono::steady_clock;
        std::thread signal([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            RequestProcessEnd();
        });
        const auto start = Clock::now();
        try {
            const TSettingsLock lock(ini);
            ::_exit(1);
        } catch (const EKarbuleError&) {
        }
        signal.join();
        const auto first = Clock::now() - start;
        const auto again = Clock::now();
        try {
            const TSettingsLock lock(ini);
            ::_exit(1);
        } catch (const EKarbuleError&) {
        }
        const auto second = Clock::now() - again;
        ::_exit(first < std::chrono::milliseconds(700) && second < std::chrono::milliseconds(50)
                    ? 0
                    : 2);
    }
    int status = 0;
    ::waitpid(waiter, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "(1: locked while held; 2: waited too long)";
#endif
}

// Named temporary files that a killed write left: those of a process that
// is gone are removed at the next write in the folder; others stay.
TEST_F(CoreFaults, StaleTemporaryFilesAreRemovedAtTheNextWrite) {
#ifdef _WIN32
    GTEST_SKIP() << "needs a forked process; Windows has no fork";
#else
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = dir.File(".s.ini.karbules-" + std::to_string(gone) + "-abcdef");
    const std::string running = dir.File(".s.ini.karbules-1-abcdef");
    const std::string users = dir.File("s.ini.karbules-notes");
    for (const auto& file : {stale, running, users})
        WriteBytes(file, "x");
    ASSERT_TRUE(TAtomicFileWriter::IsTemporaryName(fs::path(stale).filename().string()));
    WriteFileAtomically(dir.File("s.ini"), "[General]\r\n", "Unable to write to");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running)); // process 1 runs
    EXPECT_TRUE(fs::exists(users));   // not one of ours
#endif
}

// Section names are stored and found byte for byte; a hand-edited key with
// blanks around it still reads; a byte-order mark does not hide [General].
TEST_F(CoreFaults, SectionNamesReadBackExactly) {
    const std::string ini = dir.File("Karbules.ini");
    WriteBytes(ini, "\xEF\xBB\xBF[General]\r\nCount=2\r\n[/hand edited]\r\n Index = 3\r\n");
    TIniFile settings(ini);
    EXPECT_EQ(settings.ReadInteger("General", "Count", 0), 2);
    EXPECT_EQ(settings.ReadInteger("/hand edited", "Index", 0), 3);
    for (int i = 0; i < 3; ++i) {
        settings.WriteInteger("/sayings ", "Index", i);
        settings.WriteInteger("/sayings", "Index", 10 + i);
    }
    EXPECT_EQ(settings.ReadInteger("/sayings ", "Index", -1), 2);
    EXPECT_EQ(settings.ReadInteger("/sayings", "Index", -1), 12);
    EXPECT_EQ(ReadBytes(ini), "\xEF\xBB\xBF[General]\r\nCount=2\r\n[/hand edited]\r\n Index = 3\r\n"
                              "[/sayings ]\r\nIndex=2\r\n[/sayings]\r\nIndex=12\r\n");
    EXPECT_EQ(settings.ReadSections(),
              (std::vector<std::string>{"General", "/hand edited", "/sayings ", "/sayings"}));
}

// A karbule line of more than a megabyte is refused; its message quotes
// no more than the line's start.
TEST_F(CoreFaults, AnOverlongKarbuleLineIsRefused) {
    const std::string path = dir.File("k.txt");
    WriteBytes(path, "short\n" + std::string(MaxLineBytes + 1, 'y') + "\n");
    TLineReader reader(path);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    try {
        reader.ReadLine(line);
        ADD_FAILURE() << "read a line of " << line.size() << " bytes";
    } catch (const EKarbuleError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(path + ": line 2 is longer than"), std::string::npos) << message;
        EXPECT_LT(message.size(), path.size() + 200);
    }
}

} // namespace
} // namespace karbules
