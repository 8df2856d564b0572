// The options before the command, what the program says on standard error,
// the counts it reports, and write errors on standard output.
#include "CliFixture.h"
#include "generated/KarbulesVersion.h"

#include <sstream>

namespace karbules {
namespace {

using test::Cli;
using test::ReadBytes;
using test::TRun;
using test::WriteBytes;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CliMessages : public Cli {
protected:
    // a.txt weighs 2 (separators), b.txt 1; plain.txt is no karbule file.
    void SetUp() override {
        WriteBytes(dir.File("a.txt"), "tiny\n%\nsmall\n%\nlast\n");
        WriteBytes(dir.File("b.txt"), "one\n%\n");
        WriteBytes(dir.File("plain.txt"), "no separator\n");
    }
};

TEST_F(CliMessages, GlobalOptionsComeInBothFormsBeforeTheCommand) {
    struct TCase {
        std::string arguments; // exactly these: no --settings is added
        int code;
        std::string outPart;
        std::string err; // exact
    };
    const std::string usage = " (see karbules-cli --help)\n";
    const std::vector<TCase> table = {
        {"--settings=t.ini index a.txt", 0, "Created 1 index", ""},
        {"--settings=t.ini select a.txt.ndx", 0, "Selected 1 index file", ""},
        {"--settings t.ini list", 0, dir.File("a.txt"), ""},
        {"--settings=t.ini -- list", 0, dir.File("a.txt"), ""},
        // The last one given wins.
        {"--settings other.ini --settings=t.ini list", 0, dir.File("a.txt"), ""},
        // Flags first: next is meant.
        {"--settings=t.ini -c", 0, "tiny\n", dir.File("a.txt") + "\n"},
        {"--settings=t.ini --sh", 0, "small\n", ""},
        {"--settings=t.ini --help", 0, "settings file: " + dir.File("t.ini") + "\n", ""},
        {"-h", 0, "  --settings FILE, --settings=FILE\n", ""},
        {"--version", 0, std::string("karbules-cli ") + VersionText + "\n", ""},
        {"--settings", 2, "", "karbules-cli: --settings needs a file" + usage},
        {"--settings=", 2, "", "karbules-cli: --settings needs a file" + usage},
        {"--bogus", 2, "", "karbules-cli: unknown option --bogus" + usage},
        // An abbreviation that may mean a flag of next is not --settings.
        {"--s t.ini list", 2, "", "karbules-cli: unknown option --s" + usage},
        // After the command or next's flags, --settings is no option.
        {"--settings=t.ini -c --settings u.ini", 2, "",
         "karbules-cli: unknown option --settings" + usage},
        {"--settings=t.ini next --settings=u.ini", 2, "",
         "karbules-cli: unknown option --settings" + usage},
        {"--settings=t.ini list --settings=u.ini", 2, "",
         "karbules-cli: list takes no arguments" + usage},
    };
    for (const auto& row : table) {
        SCOPED_TRACE("karbules-cli " + row.arguments);
        const TRun run = RunBare(row.arguments);
        EXPECT_EQ(run.code, row.code);
        EXPECT_NE(run.out.find(row.outPart), std::string::npos) << run.out;
        EXPECT_EQ(run.err, row.err);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("u.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("other.ini")));
}

// Each row provokes one message. Every line on standard error is one
// message, starting with the program's name, with no CR of a message box.
TEST_F(CliMessages, EveryMessageIsOneLineNamingTheProgram) {
    struct TCase {
        std::string arguments;
        std::string input;
        int code;
        std::string says;
    };
    const std::string plain = dir.File("plain.txt");
    const std::string notKarbule = plain + " does not appear to be a karbule file (no line holding "
                                           "only %, or no text between such lines)";
    const std::vector<TCase> table = {
        {"index plain.txt", "", 1, notKarbule},
        {"add plain.txt", "", 1, notKarbule},
        {"next plain.txt", "", 1, "doesn't appear to be a karbule file"},
        {"index missing.txt", "", 1, "Cannot open file " + dir.File("missing.txt")},
        {"select missing.ndx", "", 1, dir.File("missing.ndx")},
        {"remove b.txt", "", 1, dir.File("b.txt") + " is not among the selected karbule files"},
        {"frobnicate", "", 2, "unknown command 'frobnicate'"},
        {"-o", "", 1, "No ROT13 (\"-o\") karbule files are selected"},
        {"-m 'zz.z'", "", 1, "No karbule matches zz.z"},
        {"-s -n 1", "", 1, "No karbule of at most 1 byte found in 200 draws"},
        {"-l -n 9", "", 1, "No karbule longer than 9 bytes found in 200 draws"},
        {"reset", "no\n", 0, "Do you want to reset the viewed karbules?"},
        // No answer at all: the question's line still ends.
        {"reset", "", 0, "shown again) [y/N] \n"},
    };
    Run("index a.txt");
    Run("select a.txt.ndx");
    for (const auto& row : table) {
        SCOPED_TRACE("karbules-cli " + row.arguments);
        const TRun run = Run(row.arguments, row.input);
        EXPECT_EQ(run.code, row.code);
        EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\r'), std::string::npos) << run.err;
        for (const auto& line : Lines(run.err))
            EXPECT_EQ(line.rfind("karbules-cli: ", 0), 0u) << line;
    }
    EXPECT_EQ(Run("index plain.txt").err, "karbules-cli: " + notKarbule + "\n");
}

TEST_F(CliMessages, CountsTakeTheRightNumber) {
    struct TCase {
        std::string arguments;
        std::string outStart;
    };
    // In order: each row works on what the rows before it left.
    const std::vector<TCase> table = {
        {"index plain.txt", "Created 0 indexes\n"},
        {"index a.txt", "Created 1 index\n"},
        {"index a.txt b.txt", "Created 2 indexes\n"},
        {"select a.txt.ndx", "Selected 1 index file\n"},
        {"list", "Weighted pick, 1 file, 3 karbules\n"},
        {"select a.txt.ndx b.txt.ndx", "Selected 2 index files\n"},
        {"list", "Weighted pick, 2 files, 4 karbules\n"},
        {"remove a.txt", "Removed 1 karbule file\nSelected 1 index file\n"},
        {"list", "Weighted pick, 1 file, 1 karbule\n"},
        {"add a.txt", "Added 1 karbule file\nSelected 2 index files\n"},
        {"remove a.txt b.txt", "Removed 2 karbule files\nSelected 0 index files\n"},
        {"add a.txt b.txt", "Added 2 karbule files\nSelected 2 index files\n"},
        {"add plain.txt", "Added 0 karbule files\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE("karbules-cli " + row.arguments);
        const TRun run = Run(row.arguments);
        EXPECT_EQ(run.out.rfind(row.outStart, 0), 0u) << run.out;
    }
    EXPECT_NE(Run("-s -n 2").err.find("at most 2 bytes"), std::string::npos);
}

// Each row runs with standard output on a full device: whatever it is, it
// fails, saying why. The rows run in order, each on what the ones before
// did (the work is done; only its report is lost).
TEST_F(CliMessages, AWriteErrorOnStandardOutputFailsEveryCommand) {
#ifdef _WIN32
    GTEST_SKIP() << "relies on sh redirections (/dev/full, a pipe's descriptor); no sh on Windows";
#else
    const std::vector<std::string> table = {
        "--version",   "--help",       "next --help", "index a.txt", "select a.txt.ndx",
        "list",        "next",         "-m tiny",     "-f",          "next -c a.txt",
        "reset --yes", "remove a.txt", "add a.txt",
    };
    for (const auto& arguments : table) {
        SCOPED_TRACE("karbules-cli " + arguments);
        const int status =
            std::system((Command(arguments) + " </dev/null >/dev/full 2>stderr").c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        // -m names each match's file as it finds it; the failure comes last.
        const std::string err = ReadBytes(dir.File("stderr"));
        EXPECT_TRUE(err.ends_with(
            "karbules-cli: cannot write to standard output: No space left on device\n"))
            << err;
        EXPECT_EQ(err.find("karbules-cli: "), err.rfind("karbules-cli: ")) << err;
    }
#endif
}

} // namespace
} // namespace karbules
