// The terminal program under conditions a desktop meets now and then: two
// copies at once, a kill in the middle of a write, special files where a
// karbule or settings file belongs.
#include "TestFiles.h"

#include <algorithm>
#include <csignal>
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
    const std::set<std::string> expected = {"k.txt", "k.txt.ndx", "s.ini", "big.txt",
                                            "big.txt.ndx"};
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

// A repeated key is removed in every copy, so no walk survives a reset.
TEST_F(CliFaults, ResetRemovesEveryCopyOfARepeatedKey) {
    WriteBytes(dir.File("s.ini"), "[/k]\r\nIndex=3\r\nRound=1\r\nIndex=7\r\n[/k]\r\nRound=2\r\n"
                                  "[General]\r\nCount=0\r\n");
    ASSERT_EQ(Run("reset --yes").code, 0);
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), "[/k]\r\n[/k]\r\n[General]\r\nCount=0\r\n");
}

} // namespace
} // namespace karbules
