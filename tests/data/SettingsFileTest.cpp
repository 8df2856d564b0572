// The settings file on its odd cases: the bytes a write leaves, a file that
// cannot be read, a folder that cannot be listed, a lock file that is not
// ours, and files far larger than any a user makes.
#include "TestFiles.h"
#include "pick/IndexFile.h"
#include "pick/Random.h"
#include "session/Session.h"
#include "store/IniFile.h"
#include "store/Settings.h"
#include "store/SettingsLock.h"
#include "text/KarbuleError.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace karbules {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::ReadBytes;
using test::WriteBytes;

#ifndef _WIN32
constexpr uid_t Nobody = 65534;

// The user RunUnprivileged runs as owns the path.
void GiveToTestUser(const std::string& path) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(path.c_str(), Nobody, Nobody), 0) << path;
    }
}
#endif

// Each row: a file as a user or another program may have left it, and what
// one batch of the writes the program makes turns it into. The bytes are
// the format: a line changed or added ends in CR LF and so does every other
// line, a key's first copy is the one written, a new key goes after the
// last line of its section that is not blank, a new section at the end.
struct TFormatCase {
    const char* name;
    std::string before; // empty: no file
    std::string after;
};

class SettingsFormat : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(SettingsFormat, OneBatchLeavesExactlyTheseBytes) {
    test::TTempDir dir;
    const std::string path = dir.File("Karbules.ini");
    if (!GetParam().before.empty()) WriteBytes(path, GetParam().before);
    TIniFile ini(path);
    ini.Update([](TIniFile& w) {
        w.WriteInteger("General", "Count", 2);
        w.WriteString("/k", "Index", "5");
        w.WriteString("New", "Key", "v");
        w.DeleteKey("General", "Gone");
        w.DeleteKeyEverywhere("Round");
    });
    EXPECT_EQ(ReadBytes(path), GetParam().after);
    // What this object holds is what a fresh reading gives.
    const TIniFile fresh(path);
    for (const auto& [section, key] : std::vector<std::pair<std::string, std::string>>{
             {"General", "Count"}, {"/k", "Index"}, {"New", "Key"}, {"General", "A"}})
        EXPECT_EQ(ini.ReadString(section, key, "-"), fresh.ReadString(section, key, "-"))
            << section << "/" << key;
    EXPECT_EQ(ini.ReadSections(), fresh.ReadSections());
}

const std::string Plain = "[General]\r\nCount=2\r\n[/k]\r\nIndex=5\r\n[New]\r\nKey=v\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsFormat,
    ::testing::Values(
        TFormatCase{"NoFile", "", Plain}, TFormatCase{"CrLf", "[General]\r\nCount=1\r\n", Plain},
        TFormatCase{"LfWithoutFinalLineEnd", "[General]\nCount=1\n[/k]\nIndex=1", Plain},
        TFormatCase{"LoneCr", "[General]\rCount=1\rGone=x\r", Plain},
        TFormatCase{"DuplicateKeys",
                    "[General]\r\nCount=1\r\nCount=7\r\nGone=1\r\n Gone = 2\r\n[/k]\r\n"
                    "Round=3\r\nRound=4\r\n",
                    "[General]\r\nCount=2\r\nCount=7\r\n[/k]\r\nIndex=5\r\n[New]\r\nKey=v\r\n"},
        TFormatCase{"EmptySectionsAndGaps", "[General]\r\n\r\n[/k]\r\n\r\n\r\n[Empty]\r\n",
                    "[General]\r\nCount=2\r\n\r\n[/k]\r\nIndex=5\r\n\r\n\r\n[Empty]\r\n"
                    "[New]\r\nKey=v\r\n"},
        TFormatCase{"DuplicateSections",
                    "[general]\r\nA=1\r\n\r\n[/k]\r\n[GENERAL]\r\nCount=9\r\n[/K]\r\nIndex=8\r\n",
                    "[general]\r\nA=1\r\nCount=2\r\n\r\n[/k]\r\nIndex=5\r\n[GENERAL]\r\n"
                    "Count=9\r\n[/K]\r\nIndex=8\r\n[New]\r\nKey=v\r\n"},
        TFormatCase{"ByteOrderMarkCommentsAndKeysAboveEverySection",
                    "\xEF\xBB\xBF; note\r\nRound=1\r\n[General]\r\n#Count=3\r\nCount = 4 \r\n",
                    "\xEF\xBB\xBF; note\r\nRound=1\r\n[General]\r\n#Count=3\r\nCount=2\r\n"
                    "[/k]\r\nIndex=5\r\n[New]\r\nKey=v\r\n"},
        TFormatCase{"BlanksOnlyLineAndNulByte", "[General]\r\n \t\r\nCount=1\0x\r\n"s,
                    "[General]\r\n \t\r\nCount=2\r\n[/k]\r\nIndex=5\r\n[New]\r\nKey=v\r\n"},
        TFormatCase{"HandEditedNameAndAnEmptyLastSection",
                    "[/k]\r\nIndex =3\r\nRound=1\r\n[New]\r\n",
                    "[/k]\r\nIndex=5\r\n[New]\r\nKey=v\r\n[General]\r\nCount=2\r\n"},
        TFormatCase{"SectionNameWithBlanksIsAnother", "[ General ]\r\nCount=1\r\n[New]\nKey=v\n",
                    "[ General ]\r\nCount=1\r\n[New]\r\nKey=v\r\n[General]\r\nCount=2\r\n"
                    "[/k]\r\nIndex=5\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A batch whose writes end where the file was replaces nothing: its line
// ends stay as they are.
TEST(SettingsFormatKept, ABatchThatChangesNothingLeavesTheFileAlone) {
    test::TTempDir dir;
    const std::string path = dir.File("Karbules.ini");
    const std::string old = "[General]\nCount=1\nFile0=/a.ndx\n[/k]\nIndex=3";
    WriteBytes(path, old);
    TIniFile ini(path);
    ini.Update([](TIniFile& w) {
        w.WriteInteger("General", "Count", 1);
        w.WriteInteger("/k", "Index", 4);
        w.WriteInteger("/k", "Index", 3);
        w.WriteString("General", "New", "x");
        w.DeleteKey("General", "New");
    });
    EXPECT_EQ(ReadBytes(path), old);
}

// Many keys added to a section at the top of a long file, as a selection
// of many files does: each goes in order after the one before.
TEST(SettingsFormatKept, KeysAddedToAnEarlySectionKeepTheirOrder) {
    test::TTempDir dir;
    const std::string path = dir.File("Karbules.ini");
    std::string walks;
    for (int i = 0; i < 200; ++i)
        walks += "[/w" + std::to_string(i) + "]\r\nIndex=1\r\n";
    WriteBytes(path, "[General]\r\nCount=0\r\n\r\n" + walks);
    TIniFile ini(path);
    std::string expected = "[General]\r\nCount=30\r\n";
    ini.Update([&](TIniFile& w) {
        for (int i = 0; i < 30; ++i) {
            w.WriteString("General", "File" + std::to_string(i), "/f" + std::to_string(i));
            expected += "File" + std::to_string(i) + "=/f" + std::to_string(i) + "\r\n";
        }
        w.WriteInteger("General", "Count", 30);
    });
    EXPECT_EQ(ReadBytes(path), expected + "\r\n" + walks);
    EXPECT_EQ(TIniFile(path).ReadString("General", "File29", "-"), "/f29");
}

// ---------------------------------------------------------------- unreadable

// A settings file that can be written but not read (mode 0200): every use
// case fails with the file's name and the reason, and the file keeps every
// byte. A missing file is still a first start.
TEST(UnreadableSettings, EveryUseCaseFailsAndNothingIsWrittenOverIt) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    test::TTempDir dir;
    const std::string path = dir.File("Karbules.ini");
    WriteBytes(dir.File("k.txt"), "one\n%\ntwo\n");
    const std::string index = CreateIndex(dir.File("k.txt")).IndexFile;
    const std::string old = "[General]\r\nFavorites=/home/f.txt\r\nCount=1\r\nValue0=2\r\n"
                            "File0=" +
                            index + "\r\n[" + dir.File("k.txt") + "]\r\nIndex=3\r\nRound=1\r\n";
    WriteBytes(path, old);
    GiveToTestUser(path);
    ::chmod(path.c_str(), 0200);
    const std::vector<std::pair<const char*, std::function<void(TSession&)>>> useCases = {
        {"next",
         [](TSession& s) {
             TMersenneRandom random(1);
             s.Next({}, random);
         }},
        {"select", [&](TSession& s) { s.Select({index}); }},
        {"add", [&](TSession& s) { s.AddToSelection({index}); }},
        {"remove", [&](TSession& s) { s.Remove({dir.File("k.txt")}); }},
        {"reset", [](TSession& s) { s.Reset(); }},
        {"list", [](TSession& s) { s.Selection(); }},
        {"options",
         [](TSession& s) {
             TStoredOptions options;
             s.ReadOptions(options);
             s.WriteOptions(options);
         }},
        {"write a key", [&](TSession&) { TIniFile(path).WriteInteger("General", "Count", 0); }},
    };
    for (const auto& [name, bound] : useCases) {
        const auto& useCase = bound; // a lambda cannot capture a binding in every compiler
        const int code = test::RunUnprivileged([&] {
            TSession session(path);
            try {
                useCase(session);
            } catch (const EKarbuleError& e) {
                const std::string message = e.what();
                return message.find(path) != std::string::npos &&
                               message.find("Permission denied") != std::string::npos
                           ? 0
                           : 2;
            }
            return 1;
        });
        EXPECT_EQ(code, 0) << name << " (1: no error; 2: the message names not the file and why)";
        ::chmod(path.c_str(), 0600);
        EXPECT_EQ(ReadBytes(path), old) << name;
        ::chmod(path.c_str(), 0200);
    }
    fs::remove(path);
    EXPECT_EQ(TIniFile(path).ReadInteger("General", "Count", -1), -1);
#endif
}

// ---------------------------------------------------------------- the lock

#ifndef _WIN32
// Holds the lock of `settings` in a child of the test user's until killed;
// the child's id.
pid_t HoldLock(const std::string& settings) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t holder = ::fork();
    if (holder == 0) {
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) ::_exit(99);
        try {
            const TSettingsLock lock(settings);
            if (::write(ready[1], "x", 1) != 1) ::_exit(98);
            ::pause();
        } catch (const EKarbuleError&) {
        }
        ::_exit(0);
    }
    char byte = 0;
    ::close(ready[1]);
    const bool locked = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (!locked) {
        ::waitpid(holder, nullptr, 0);
        return -1;
    }
    return holder;
}
#endif

// Each row: the mode of the settings folder and of the file. Wherever the
// file can be written, a lock another process holds keeps us out.
TEST(SettingsLockFolders, ALockHeldElsewhereExcludesWhereverTheFileCanBeWritten) {
#ifdef _WIN32
    GTEST_SKIP() << "a lock held by a forked child of another user; the comparison of the two "
                    "builds runs two copies at once";
#else
    struct TRow {
        const char* name;
        mode_t folder;
        mode_t file;
    };
    const std::vector<TRow> table = {
        {"folder that cannot be listed", 0300, 0600},
        {"folder that cannot be added to", 0500, 0600},
        {"usual folder", 0700, 0600},
    };
    for (const auto& row : table) {
        test::TTempDir dir;
        const std::string folder = dir.File("config");
        fs::create_directory(folder);
        const std::string settings = folder + "/Karbules.ini";
        WriteBytes(settings, "[General]\r\n");
        GiveToTestUser(folder);
        GiveToTestUser(settings);
        ::chmod(settings.c_str(), row.file);
        ::chmod(folder.c_str(), row.folder);
        const pid_t holder = HoldLock(settings);
        ASSERT_GT(holder, 0) << row.name << ": the holder got no lock";
        const int code = test::RunUnprivileged([&] {
            try {
                const TSettingsLock lock(settings, std::chrono::milliseconds(200));
            } catch (const EKarbuleError& e) {
                return std::string(e.what()).find("is in use by another program") !=
                               std::string::npos
                           ? 0
                           : 2;
            }
            return 1;
        });
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(code, 0) << row.name << " (1: locked twice; 2: another error)";
    }
#endif
}

// Each row: what stands where the lock file goes, put there by someone
// else. The lock is refused with a message naming it; nothing is written
// through it.
TEST(SettingsLockFolders, ALockFileThatIsNotOursIsRefused) {
#ifdef _WIN32
    GTEST_SKIP() << "links, FIFOs and other users' files cannot be made here under wine";
#else
    struct TRow {
        const char* name;
        std::function<void(const std::string& lockFile, const std::string& victim)> plant;
        bool needsRoot;
    };
    const std::vector<TRow> table = {
        {"link",
         [](const auto& lockFile, const auto& victim) { fs::create_symlink(victim, lockFile); },
         false},
        {"FIFO", [](const auto& lockFile, const auto&) { ::mkfifo(lockFile.c_str(), 0666); },
         false},
        {"another user's file",
         [](const auto& lockFile, const auto&) {
             WriteBytes(lockFile, "");
             ::chmod(lockFile.c_str(), 0644);
             test::GiveTo(lockFile, Nobody - 1, Nobody - 1);
         },
         true},
    };
    for (const auto& row : table) {
        if (row.needsRoot && ::geteuid() != 0) continue;
        test::TTempDir dir;
        const std::string settings = dir.File("Karbules.ini");
        const std::string victim = dir.File("victim");
        WriteBytes(settings, "[General]\r\nCount=1\r\n");
        WriteBytes(victim, "precious\n");
        GiveToTestUser(settings);
        const std::string lockFile = TSettingsLock::LockFileOf(settings);
        EXPECT_EQ(lockFile, dir.File(".Karbules.ini.lock"));
        row.plant(lockFile, victim);
        const int code = test::RunUnprivileged([&] {
            try {
                TIniFile(settings).WriteInteger("General", "Count", 2);
            } catch (const EKarbuleError& e) {
                return std::string(e.what()).find(lockFile) != std::string::npos ? 0 : 2;
            }
            return 1;
        });
        EXPECT_EQ(code, 0) << row.name << " (1: written; 2: the message names not the lock file)";
        EXPECT_EQ(ReadBytes(settings), "[General]\r\nCount=1\r\n") << row.name;
        EXPECT_EQ(ReadBytes(victim), "precious\n") << row.name;
    }
#endif
}

// ---------------------------------------------------------------- size

#ifndef _WIN32
// Runs work in a child whose heap may grow by at most `budget` bytes; the
// child's exit code, or 97 when it ran out.
template <typename Work> int WithHeapBudget(std::size_t budget, Work&& work) {
    const pid_t child = ::fork();
    if (child == 0) {
        std::ifstream status("/proc/self/status");
        std::size_t dataKb = 0;
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmData:", 0) == 0) dataKb = std::stoul(line.substr(7));
        const rlim_t limit = dataKb * 1024 + budget;
        const rlimit bound{limit, limit};
        if (::setrlimit(RLIMIT_DATA, &bound) != 0) ::_exit(96);
        try {
            ::_exit(work());
        } catch (const std::bad_alloc&) {
            ::_exit(97);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}
#endif

#if defined(__SANITIZE_ADDRESS__)
constexpr bool UnderSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool UnderSanitizer = true;
#else
constexpr bool UnderSanitizer = false;
#endif
#else
constexpr bool UnderSanitizer = false;
#endif

// A settings file of one line of a gigabyte (a hole: no disk is used) is
// refused as soon as the line passes the limit, within a few megabytes.
TEST(LargeSettings, AHugeLineIsRefusedWithinTheLineLimit) {
#ifdef _WIN32
    GTEST_SKIP() << "the heap budget is a forked child's setrlimit";
#else
    if (UnderSanitizer) GTEST_SKIP() << "the sanitizer's own memory defeats a heap limit";
    test::TTempDir dir;
    const std::string path = dir.File("Karbules.ini");
    WriteBytes(path, "[General]\r\n");
    ASSERT_EQ(::truncate(path.c_str(), 1ll << 30), 0);
    const int code = WithHeapBudget(8 * MaxLineBytes, [&] {
        try {
            TIniFile ini(path);
        } catch (const EKarbuleError& e) {
            return std::string(e.what()).find(path + ": line 2 is longer than") != std::string::npos
                       ? 0
                       : 2;
        }
        return 1;
    });
    EXPECT_EQ(code, 0) << "(1: read; 2: another error; 97: out of the heap budget)";
#endif
}

// A settings file of many walks, 10 MB: a pick's reading, lookups and write
// need no more than a few times its size.
TEST(LargeSettings, ALargeFileIsReadAndWrittenInMemoryOfAFewTimesItsSize) {
#ifdef _WIN32
    GTEST_SKIP() << "the heap budget is a forked child's setrlimit";
#else
    if (UnderSanitizer) GTEST_SKIP() << "the sanitizer's own memory defeats a heap limit";
    test::TTempDir dir;
    const std::string path = dir.File("Karbules.ini");
    std::string text = "[General]\r\nCount=1\r\nFile0=/c/k.ndx\r\nValue0=9\r\n";
    for (int i = 0; text.size() < (10u << 20); ++i)
        text += "[/home/user/collections/sayings/file" + std::to_string(i) +
                "]\r\nIndex=" + std::to_string(i % 977) + "\r\nRound=" + std::to_string(i % 25) +
                "\r\n";
    WriteBytes(path, text);
    const std::size_t size = text.size();
    text = std::string();
    const int code = WithHeapBudget(6 * size, [&] {
        TIniFile ini(path);
        if (ini.ReadString("General", "File0", "") != "/c/k.ndx") return 2;
        if (ini.ReadInteger("/home/user/collections/sayings/file1000", "Index", -1) != 23) return 3;
        ini.Update(
            [](TIniFile& w) {
                w.WriteInteger("/home/user/collections/sayings/file7", "Index", 32);
                w.WriteInteger("/home/user/collections/sayings/file7", "Round", 8);
            },
            TFolderSync::No);
        return 0;
    });
    EXPECT_EQ(code, 0) << "(2, 3: read wrong; 97: out of the heap budget)";
    EXPECT_EQ(TIniFile(path).ReadInteger("/home/user/collections/sayings/file7", "Index", -1), 32);
#endif
}

// The walks of a file of 10 MB: reading it, its lookups, and a pick's
// write cost about twice its size; in less memory than that the reading
// fails with a message that names the file.
TEST(LargeSettings, ReadingCostsAboutTwiceTheSizeAndTooLittleMemoryNamesTheFile) {
#ifdef _WIN32
    GTEST_SKIP() << "the heap budget is a forked child's setrlimit";
#else
    if (UnderSanitizer) GTEST_SKIP() << "the sanitizer's own memory defeats a heap limit";
    test::TTempDir dir;
    const std::string path = dir.File("Karbules.ini");
    std::string text = "[General]\r\nCount=1\r\nFile0=/c/k.ndx\r\nValue0=9\r\n";
    for (int i = 0; text.size() < (10u << 20); ++i)
        text += "[/home/user/collections/sayings/file" + std::to_string(i) +
                "]\r\nIndex=" + std::to_string(i % 977) + "\r\nRound=" + std::to_string(i % 25) +
                "\r\n";
    WriteBytes(path, text);
    const std::size_t size = text.size();
    text = std::string();
    const std::string walk = "/home/user/collections/sayings/file1000";
    const int code = WithHeapBudget(size * 5 / 2, [&] {
        TIniFile ini(path);
        if (ini.ReadInteger(walk, "Index", -1) != 23) return 2;
        ini.Update([&](TIniFile& w) { w.WriteInteger(walk, "Index", 48); }, TFolderSync::No);
        return ini.ReadInteger(walk, "Index", -1) == 48 ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "(2, 3: read wrong; 97: out of the heap budget)";
    const int short_ = WithHeapBudget(size / 2, [&] {
        try {
            TIniFile ini(path);
        } catch (const EKarbuleError& e) {
            const std::string message = e.what();
            return message.find("Cannot read file " + path + ": not enough memory") == 0 ? 0 : 2;
        }
        return 1;
    });
    EXPECT_EQ(short_, 0) << "(1: read; 2: another message; 97: a bare std::bad_alloc)";
#endif
}

} // namespace
} // namespace karbules
