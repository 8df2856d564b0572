// The terminal program under conditions a desktop meets now and then: two
// copies at once, a kill in the middle of a write, special files where a
// karbule or settings file belongs.
#include "TestFiles.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace karbules {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

struct TRun {
    int code = -1;
    std::string out;
    std::string err;
};

class CliFaults : public ::testing::Test {
protected:
    // Runs karbules-cli in the test's folder, its output kept in files named
    // after tag; a guard ends it after 10 s so that a hang fails, not blocks.
    TRun Run(const std::string& arguments, const std::string& tag = "run",
             const std::string& settings = "s.ini") {
        const std::string command = "cd '" + dir.Path().string() + "' && timeout -s KILL 10 " +
                                    KARBULES_CLI " --settings " + settings + " " + arguments +
                                    " >" + tag + ".out 2>" + tag + ".err </dev/null";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(dir.File(tag + ".out")),
                ReadBytes(dir.File(tag + ".err"))};
    }

    // A karbule file of `count` numbered karbules, indexed and selected.
    void Collection(const std::string& name, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += name + " karbule " + std::to_string(i) + "\n%\n";
        WriteBytes(dir.File(name), text);
        ASSERT_EQ(Run("index '" + name + "'").code, 0);
    }

    // Runs `picks` nexts in each of `processes` parallel loops; what each
    // pick showed.
    std::vector<std::string> PickInParallel(int processes, int picks) {
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t child = ::fork();
            if (child == 0) {
                for (int i = 0; i < picks; ++i)
                    Run("next", "loop" + std::to_string(p) + "-" + std::to_string(i));
                ::_exit(0);
            }
            children.push_back(child);
        }
        for (const pid_t child : children)
            ::waitpid(child, nullptr, 0);
        std::vector<std::string> shown;
        for (int p = 0; p < processes; ++p)
            for (int i = 0; i < picks; ++i)
                shown.push_back(ReadBytes(
                    dir.File("loop" + std::to_string(p) + "-" + std::to_string(i) + ".out")));
        return shown;
    }

    // Files in the folder that the test did not make itself.
    std::vector<std::string> Leftovers(const std::set<std::string>& expected) {
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            const auto name = entry.path().filename().string();
            const bool output = name.ends_with(".out") || name.ends_with(".err");
            if (!output && !expected.count(name)) left.push_back(name);
        }
        return left;
    }

    test::TTempDir dir;
};

// Each row: how many copies pick at once and how many picks each makes. The
// collection has exactly as many karbules as picks in all, so one walk shows
// each once: any repeat is a lost update.
TEST_F(CliFaults, ParallelPicksNeverRepeatAKarbule) {
    const std::vector<std::pair<int, int>> table = {{2, 60}, {4, 30}};
    for (const auto& [processes, picks] : table) {
        fs::remove(dir.File("s.ini"));
        Collection("k.txt", processes * picks);
        ASSERT_EQ(Run("select k.txt.ndx").code, 0);
        const auto shown = PickInParallel(processes, picks);
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(processes * picks));
        const std::set<std::string> distinct(shown.begin(), shown.end());
        EXPECT_EQ(shown.size() - distinct.size(), 0u) << processes << " copies repeated karbules";
    }
}

// A selection made while another copy keeps picking must stay made.
TEST_F(CliFaults, ASelectionIsNotUndoneByAConcurrentPick) {
    Collection("a.txt", 50);
    Collection("b.txt", 50);
    ASSERT_EQ(Run("select a.txt.ndx").code, 0);
    const std::string stop = dir.File("stop");
    const pid_t picker = ::fork();
    if (picker == 0) {
        while (!fs::exists(stop))
            Run("next", "picker");
        ::_exit(0);
    }
    int undone = 0;
    const int selections = 40;
    for (int i = 0; i < selections; ++i) {
        const std::string file = i % 2 ? "a.txt.ndx" : "b.txt.ndx";
        ASSERT_EQ(Run("select " + file, "select").code, 0);
        // Give the picker time to read and write the file a few times.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        if (ReadBytes(dir.File("s.ini")).find("File0=" + dir.File(file) + "\r\n") ==
            std::string::npos)
            ++undone;
    }
    WriteBytes(stop, "");
    ::waitpid(picker, nullptr, 0);
    EXPECT_EQ(undone, 0) << "of " << selections << " selections";
}

// Each row: the command killed and the signal. After the loop, one ordinary
// write in the folder: nothing of ours may be left beside the files.
TEST_F(CliFaults, AKilledWriteLeavesNoFileBehind) {
    struct TRow {
        std::string command;
        int signal;
    };
    const std::vector<TRow> table = {{"next", SIGKILL},
                                     {"next", SIGTERM},
                                     {"index big.txt", SIGKILL},
                                     {"index big.txt", SIGTERM}};
    Collection("k.txt", 200);
    ASSERT_EQ(Run("select k.txt.ndx").code, 0);
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "line\n%\n";
    WriteBytes(dir.File("big.txt"), big);
    ASSERT_EQ(Run("index big.txt").code, 0);
    const std::string index = ReadBytes(dir.File("big.txt.ndx"));
    const std::set<std::string> expected = {"k.txt",   "k.txt.ndx",   "s.ini",
                                            "big.txt", "big.txt.ndx", ".s.ini.lock"};
    for (const auto& row : table) {
        for (int i = 0; i < 60; ++i) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::execl("/bin/sh", "sh", "-c",
                        ("cd '" + dir.Path().string() +
                         "' && exec " KARBULES_CLI " --settings s.ini " + row.command +
                         " >/dev/null 2>&1")
                            .c_str(),
                        nullptr);
                ::_exit(127);
            }
            // Spread the kills over the run: start, middle, end of the write.
            std::this_thread::sleep_for(std::chrono::microseconds(500 + (i * 997) % 40000));
            ::kill(child, row.signal);
            ::waitpid(child, nullptr, 0);
        }
        EXPECT_EQ(Run("next").code, 0) << row.command;
        EXPECT_EQ(Leftovers(expected), std::vector<std::string>{})
            << row.command << " killed by signal " << row.signal;
        // And the files written are whole.
        EXPECT_EQ(ReadBytes(dir.File("big.txt.ndx")), index);
        EXPECT_NE(ReadBytes(dir.File("s.ini")).find("[" + dir.File("k.txt") + "]\r\nIndex="),
                  std::string::npos);
    }
}

// Each row: a command and the special file it meets. A FIFO nobody writes
// to, an endless device or a folder must be refused at once, naming it.
// A settings file that can be written but not read: every command fails,
// naming it and why, and leaves every byte of it.
TEST_F(CliFaults, AnUnreadableSettingsFileFailsEveryCommandAndIsKept) {
    Collection("k.txt", 3);
    ASSERT_EQ(Run("select k.txt.ndx").code, 0);
    ASSERT_EQ(Run("next").code, 0);
    const std::string settings = dir.File("s.ini");
    const std::string old = ReadBytes(settings);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(settings.c_str(), 65534, 65534), 0);
    }
    const std::vector<std::string> commands = {"next",         "select k.txt.ndx", "add k.txt",
                                               "remove k.txt", "reset --yes",      "list"};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        ::chmod(settings.c_str(), 0200);
        const std::string tag = "unreadable" + std::to_string(i);
        const int code = test::RunUnprivileged([&] { return Run(commands[i], tag).code; });
        const std::string err = ReadBytes(dir.File(tag + ".err"));
        EXPECT_NE(code, 0) << commands[i];
        EXPECT_NE(err.find("s.ini: Permission denied"), std::string::npos)
            << commands[i] << ": " << err;
        ::chmod(settings.c_str(), 0600);
        EXPECT_EQ(ReadBytes(settings), old) << commands[i];
    }
}

// The user's settings file in a folder the user may not write, with no lock
// file there yet (as root: a folder of root's and nobody's file in it): the
// file itself is locked, every use of the lock in the process finds it, and
// each pick is stored, so two picks show two karbules at once.
TEST_F(CliFaults, ASettingsFileLockedInPlaceStoresItsPicks) {
    Collection("k.txt", 2);
    const std::string folder = dir.File("s");
    fs::create_directory(folder);
    ASSERT_EQ(Run("select k.txt.ndx", "select", "s/K.ini").code, 0);
    fs::remove(folder + "/.K.ini.lock");
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown((folder + "/K.ini").c_str(), 65534, 65534), 0);
    }
    ::chmod(folder.c_str(), 0555);
    std::set<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        const std::string tag = "inplace" + std::to_string(i);
        const auto start = std::chrono::steady_clock::now();
        const int code = test::RunUnprivileged([&] { return Run("next", tag, "s/K.ini").code; });
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(code, 0) << ReadBytes(dir.File(tag + ".err"));
        EXPECT_LT(took, std::chrono::seconds(5))
            << "waited for its own lock: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        shown.insert(ReadBytes(dir.File(tag + ".out")));
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(shown.size(), 2u) << "the same karbule twice: the pick was not stored";
    EXPECT_FALSE(fs::exists(folder + "/.K.ini.lock"));
}

TEST_F(CliFaults, SpecialFilesAreRefusedNotWaitedOn) {
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
    WriteBytes(dir.File("fifo.txt.ndx"), "1\r\n");
    fs::create_directory(dir.File("folder"));
    WriteBytes(dir.File("zero.ndx"), "1\r\n");
    fs::create_symlink("/dev/zero", dir.File("zero"));
    struct TRow {
        std::string settings;
        std::string arguments;
        std::string named;
    };
    const std::vector<TRow> table = {
        {"s.ini", "index fifo", dir.File("fifo")},  {"s.ini", "index /dev/zero", "/dev/zero"},
        {"s.ini", "select fifo", dir.File("fifo")}, {"s.ini", "select /dev/zero", "/dev/zero"},
        {"fifo", "list", dir.File("fifo")},         {"/dev/zero", "next", "/dev/zero"},
        {"folder", "list", dir.File("folder")},     {"s.ini", "next", dir.File("fifo.txt")},
        {"s.ini", "next", dir.File("zero")},
    };
    for (const auto& row : table) {
        fs::remove(dir.File("s.ini"));
        if (row.arguments == "next" && row.settings == "s.ini")
            WriteBytes(dir.File("s.ini"), "[General]\r\nCount=1\r\nValue0=1\r\nFile0=" + row.named +
                                              ".ndx\r\nTotal karbules=1\r\n");
        const auto run = Run(row.arguments, "run", row.settings);
        EXPECT_EQ(run.code, 1) << row.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(row.named), std::string::npos) << row.arguments << ": " << run.err;
        const bool refused = run.err.find("not a regular file") != std::string::npos ||
                             run.err.find("is a folder") != std::string::npos;
        EXPECT_TRUE(refused) << row.arguments << ": " << run.err;
    }
}

// A damaged file with a huge line: refused, quoting only its start.
TEST_F(CliFaults, AnOverlongLineIsRefusedAndQuotedShort) {
    const std::string huge(3 << 20, 'x');
    WriteBytes(dir.File("k.txt"), "%\n" + huge + "\n%\n");
    WriteBytes(dir.File("bad.ndx"), huge + "\r\n");
    struct TRow {
        std::string settings;
        std::string named;
    };
    const std::vector<TRow> table = {
        {"[General]\r\nCount=1\r\nValue0=1\r\nFile0=" + dir.File("k.txt.ndx") +
             "\r\nTotal karbules=1\r\n[" + dir.File("k.txt") + "]\r\nIndex=0\r\n",
         dir.File("k.txt")},
        {"[General]\r\nCount=1\r\nValue0=1\r\nFile0=" + dir.File("bad.ndx") +
             "\r\nTotal karbules=1\r\n[" + dir.File("bad") + "]\r\nIndex=0\r\n",
         dir.File("bad.ndx")},
        {"[General]\r\nFavorites=" + huge + "\r\n", dir.File("s.ini")},
    };
    ASSERT_EQ(Run("index k.txt").code, 0);
    for (const auto& row : table) {
        WriteBytes(dir.File("s.ini"), row.settings);
        const auto run = Run("next");
        EXPECT_EQ(run.code, 1) << row.named;
        EXPECT_NE(run.err.find(row.named), std::string::npos) << run.err.substr(0, 300);
        EXPECT_LT(run.err.size(), 400u) << row.named;
    }
}

// The search reads a huge line or karbule once: a 32 MB line is refused at
// the line cap, and a 48 MB karbule of short lines is passed over in about
// a second. Searching them took minutes when every read looked back over
// all that the karbule held so far; Run's 10 s guard then fails the row.
TEST_F(CliFaults, AHugeLineOrKarbuleIsSearchedInLinearTime) {
    const std::string shortLines = [] {
        const std::string line(50, 'a');
        std::string text;
        while (text.size() < (48u << 20))
            text += line + "\n";
        return text;
    }();
    struct TRow {
        const char* name;
        std::string text;
        int code;
        std::string out;
        std::string err;
    };
    const std::vector<TRow> table = {
        {"one 32 MB line", "%\n" + std::string(32u << 20, 'x') + "\n%\nzzz\n%\n", 1, "",
         ": line 2 is longer than"},
        {"one 48 MB karbule", "%\n" + shortLines + "%\nzzz\n%\n", 0, "zzz\n%\n", "k.txt\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        WriteBytes(dir.File("k.txt"), row.text);
        const auto run = Run("next -m zzz k.txt");
        EXPECT_EQ(run.code, row.code);
        EXPECT_EQ(run.out, row.out);
        EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err.substr(0, 300);
    }
}

// A karbule file whose name ends in a blank walks on like any other, and
// its section is never written twice.
TEST_F(CliFaults, ANameEndingInABlankReadsBack) {
    Collection("sayings ", 3);
    ASSERT_EQ(Run("select 'sayings .ndx'").code, 0);
    // The walk moves on: the top, then one karbule after another.
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i)
        shown.push_back(Run("next").out);
    EXPECT_EQ(shown, (std::vector<std::string>{"sayings  karbule 0\n", "sayings  karbule 1\n",
                                               "sayings  karbule 2\n"}));
    const auto settings = ReadBytes(dir.File("s.ini"));
    const std::string heading = "[" + dir.File("sayings ") + "]";
    EXPECT_EQ(settings.find(heading), settings.rfind(heading)) << settings;
}

// The small faults, one row each: what is run, what it must say.
TEST_F(CliFaults, SmallFaultsGiveTheirOwnMessages) {
    using namespace std::string_literals;
    Collection("k.txt", 2);
    WriteBytes(dir.File("empty.ndx"), "");
    struct TRow {
        std::string settings; // written first unless empty
        std::string arguments;
        int code;
        std::string says;
    };
    const std::vector<TRow> table = {
        {"", "index ''", 1, "empty name"},
        {"", "select empty.ndx", 1, "holds no lines"},
        {"[General]\r\nCount=2\r\nValue0=-9223372036854775807\r\nValue1=9223372036854775807\r\n"
         "File0=/a.ndx\r\nFile1=/b.ndx\r\nPondered probability=0\r\n",
         "list", 1, "out of range"},
        {"[General]\r\nCount=1\r\nValue0=1\r\nTotal karbules=1\r\nFile0=" + dir.File("k.txt.ndx") +
             "\0.ndx\r\n"s,
         "next", 1, "0x00"},
        {"\xEF\xBB\xBF[General]\r\nCount=1\r\nValue0=2\r\nTotal karbules=2\r\nFile0=" +
             dir.File("k.txt.ndx") + "\r\n",
         "next -c", 0, dir.File("k.txt")},
    };
    for (const auto& row : table) {
        fs::remove(dir.File("s.ini"));
        if (!row.settings.empty()) WriteBytes(dir.File("s.ini"), row.settings);
        const auto run = Run(row.arguments);
        EXPECT_EQ(run.code, row.code) << row.arguments << ": " << run.err;
        EXPECT_NE(run.err.find(row.says), std::string::npos) << row.arguments << ": " << run.err;
        EXPECT_EQ(run.err.find("filesystem error"), std::string::npos) << run.err;
    }
}

// An index line that leads past the end of its karbule file: the pick
// fails, says how to build the index again, and the walk stays.
TEST_F(CliFaults, AnIndexThatNoLongerFitsItsFileStopsThePick) {
    WriteBytes(dir.File("k.txt"), "a\n%\nb\n");
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.File("k.txt").c_str(), old, 0), 0);
    WriteBytes(dir.File("k.txt.ndx"), "1\r\n2147483648\r\n");
    ASSERT_EQ(Run("select k.txt.ndx").code, 0);
    EXPECT_EQ(Run("next").out, "a\n");
    EXPECT_EQ(Run("next").out, "b\n");
    const std::string settings = ReadBytes(dir.File("s.ini"));
    const TRun run = Run("next");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no longer fits"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("karbules-cli index " + dir.File("k.txt")), std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), settings);
}

// Each row: a selection whose numbers are read as the settings file's
// integers are everywhere, or that lists more files than can be used.
TEST_F(CliFaults, TheSelectionIsUsedAsFarAsItCanBe) {
    WriteBytes(dir.File("k.txt"), "a\n%\nb\n");
    WriteBytes(dir.File("j.txt"), "c\n%\nd\n");
    ASSERT_EQ(Run("index k.txt j.txt").code, 0);
    const std::string k = dir.File("k.txt.ndx");
    const std::string j = dir.File("j.txt.ndx");
    // More than the weight table holds, with nearly all the weight past it.
    std::string long_ = "[General]\r\nTotal karbules=1000000\r\nCount=1030\r\n";
    for (int i = 0; i < 1030; ++i)
        long_ += "File" + std::to_string(i) + "=" + k + "\r\nValue" + std::to_string(i) + "=" +
                 std::to_string(i < 1029 ? i + 1 : 1000000) + "\r\n";
    const std::string pair = "File0=" + k + "\r\nFile1=" + j + "\r\n";
    const struct {
        const char* name;
        std::string settings;
        const char* arguments;
        const char* out; // in the output
        const char* err; // in the errors
    } table[] = {
        {"1,030 files", long_, "next", "\n", "only the first 1025 are used"},
        {"hex values",
         "[General]\r\nCount=2\r\nValue0=$1\r\nValue1=0x2\r\nTotal karbules=2\r\n" + pair, "list",
         "50.0%", ""},
        {"hex values, a pick",
         "[General]\r\nCount=2\r\nValue0=$1\r\nValue1=0X2\r\nTotal karbules=2\r\n" + pair, "next",
         "\n", ""},
        {"no total",
         "[General]\r\nCount=2\r\nValue0=1\r\nValue1=2\r\nTotal karbules=abc\r\n" + pair, "list",
         "2 files, 4 karbules", ""},
    };
    for (const auto& row : table) {
        WriteBytes(dir.File("s.ini"), row.settings);
        for (int n = 0; n < 3; ++n) {
            const TRun run = Run(row.arguments);
            EXPECT_EQ(run.code, 0) << row.name << ": " << run.err;
            EXPECT_NE(run.out.find(row.out), std::string::npos) << row.name << ": " << run.out;
            EXPECT_NE(run.err.find(row.err), std::string::npos) << row.name << ": " << run.err;
            EXPECT_EQ(run.out.find("-1 karbules"), std::string::npos)
                << row.name << ": " << run.out;
        }
    }
}

// A repeated key is removed in every copy, so no walk survives a reset.
TEST_F(CliFaults, ResetRemovesEveryCopyOfARepeatedKey) {
    WriteBytes(dir.File("s.ini"), "[/k]\r\nIndex=3\r\nRound=1\r\nIndex=7\r\n[/k]\r\nRound=2\r\n"
                                  "[General]\r\nCount=0\r\n");
    ASSERT_EQ(Run("reset --yes").code, 0);
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), "[/k]\r\n[/k]\r\n[General]\r\nCount=0\r\n");
}

// Read-only collections are added through links in the user's collections
// folder; `add` and `remove` run as a user who cannot write beside them.
class CliCollectionFaults : public CliFaults {
protected:
    void SetUp() override {
        fs::create_directory(dir.File("sys"));
        for (int f = 0; f < 30; ++f) {
            std::string text;
            for (int i = 0; i < 2000; ++i)
                text += "saying " + std::to_string(i) + "\n%\n";
            WriteBytes(dir.File("sys/c" + std::to_string(f)), text);
        }
        ::chmod(dir.File("sys").c_str(), 0555);
    }

    // The command line of karbules-cli with the collections folder in the
    // test's folder.
    std::string Command(const std::string& arguments, const std::string& settings = "s.ini") {
        return "cd '" + dir.Path().string() + "' && XDG_DATA_HOME='" + dir.File("data") +
               "' exec " KARBULES_CLI " --settings " + settings + " " + arguments + " >" +
               dir.File("user.out") + " 2>" + dir.File("user.err");
    }

    // Starts the command as the unprivileged user (nobody when root).
    pid_t Start(const std::string& arguments, const std::string& settings = "s.ini") {
        const pid_t child = ::fork();
        if (child == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
            ::execl("/bin/sh", "sh", "-c", Command(arguments, settings).c_str(), nullptr);
            ::_exit(127);
        }
        return child;
    }

    TRun RunAsUser(const std::string& arguments, const std::string& settings = "s.ini") {
        int status = 0;
        ::waitpid(Start(arguments, settings), &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(dir.File("user.out")),
                ReadBytes(dir.File("user.err"))};
    }

    // What lies in the collections folder but folders.
    std::vector<std::string> Collected() {
        std::vector<std::string> files;
        std::error_code error;
        for (fs::recursive_directory_iterator it(dir.File("data/karbules/collections"), error), end;
             !error && it != end; it.increment(error))
            if (!it->is_directory()) files.push_back(it->path().string());
        return files;
    }

    ~CliCollectionFaults() override { ::chmod(dir.File("sys").c_str(), 0755); }
};

// kill -9 at any moment of an `add` of 30 collections, then `remove`: nothing
// is left in the collections folder that no selection holds.
TEST_F(CliCollectionFaults, AKilledAddLeavesNothingUnselected) {
    const int kills = 40;
    int leftovers = 0;
    for (int i = 0; i < kills; ++i) {
        const pid_t child = Start("add sys");
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + (i * 7919) % 300000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        RunAsUser("remove sys");
        const auto left = Collected();
        if (!left.empty()) ++leftovers;
    }
    EXPECT_EQ(leftovers, 0) << "of " << kills << " kills";
    // And an add that is not killed still adds them all.
    const TRun added = RunAsUser("add sys");
    EXPECT_EQ(added.code, 0) << added.err;
    EXPECT_EQ(added.out, "Added 30 karbule files\nSelected 30 index files\n");
}

// The selection cannot be written: `add` says nothing was added, and the
// links it made go again.
TEST_F(CliCollectionFaults, AnAddWhoseSelectionCannotBeWrittenAddsNothing) {
    fs::create_directory(dir.File("ro"));
    ::chmod(dir.File("ro").c_str(), 0555);
    const TRun added = RunAsUser("add sys", "ro/s.ini");
    ::chmod(dir.File("ro").c_str(), 0755);
    EXPECT_EQ(added.code, 1);
    EXPECT_EQ(added.out.find("Added"), std::string::npos) << added.out;
    EXPECT_NE(added.err.find("ro/s.ini"), std::string::npos) << added.err;
    EXPECT_EQ(Collected(), std::vector<std::string>{});
}

} // namespace
} // namespace karbules
