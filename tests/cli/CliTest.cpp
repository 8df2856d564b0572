/*
 * Runs the program's commands one process at a time and checks exit codes, both output streams and
 * the files left behind. Nothing but files in the test's directory carries state from one run to
 * the next: index writes an .ndx file beside the karbule file, select records it in s.ini, and
 * next reads and updates its place there. Tests that walk therefore write their karbule file
 * first, then index, then select, and only then call next.
 */
#include "CliFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

using test::Cli;
using test::TRun;

TEST_F(Cli, IndexSelectAndWalkAcrossRuns) {
    WriteBytes(dir.File("a.txt"), "top\n%\nfirst\nkarbule\n%\nsecond\n");
    const auto indexed = Run("index a.txt");
    EXPECT_EQ(indexed.code, 0);
    EXPECT_EQ(indexed.out, "Created 1 index\n");
    EXPECT_EQ(ReadBytes(dir.File("a.txt.ndx")), "1\r\n4\r\n");

    const auto selected = Run("select a.txt.ndx");
    EXPECT_EQ(selected.code, 0);
    EXPECT_EQ(selected.out, "Selected 1 index file\n");
    EXPECT_NE(ReadBytes(dir.File("s.ini")).find("File0=" + dir.File("a.txt.ndx")),
              std::string::npos);

    // After the last karbule the walk returns to the first one behind a separator, not to the top,
    // which is shown in the first pass only.
    const std::vector<std::string> expected = {"top\n", "first\nkarbule\n", "second\n",
                                               "first\nkarbule\n"};
    for (const auto& karbule : expected) {
        // Each pick is a new process, so the order holds only if the place is stored every time.
        // With one file selected the seed has nothing to change.
        const auto next = Run("next --seed 7");
        EXPECT_EQ(next.code, 0);
        EXPECT_EQ(next.out, karbule);
        EXPECT_EQ(next.err, "");
    }
    const auto listed = Run("list");
    EXPECT_EQ(listed.code, 0);
    EXPECT_NE(listed.out.find("100.0%"), std::string::npos) << listed.out;
}

TEST_F(Cli, IndexWarnsOfAFileWithoutSeparatorsAndFailsTheRun) {
    WriteBytes(dir.File("a.txt"), "a\n%\nb\n");
    // The second line has a space after the %, so it is text and no separator.
    WriteBytes(dir.File("plain.txt"), "no separator\n% \n");
    const auto run = Run("index a.txt plain.txt");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "Created 1 index\n");
    EXPECT_EQ(run.err, "karbules-cli: " + dir.File("plain.txt") +
                           " does not appear to be a karbule file (no line holding only %, or no "
                           "text between such lines)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("plain.txt.ndx")));
}

TEST_F(Cli, IndexStopsAtAFileItCannotReadWithoutACount) {
    WriteBytes(dir.File("a.txt"), "a\n%\nb\n");
    WriteBytes(dir.File("c.txt"), "c\n%\nd\n");
    // The order of the arguments matters: a.txt is indexed before the failure and keeps its index,
    // c.txt comes after it and is not reached. A file that is merely no karbule file does not stop
    // the run like this, and the count is still printed.
    const auto run = Run("index a.txt missing.txt c.txt");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Cannot open file " + dir.File("missing.txt")), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.File("a.txt.ndx")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.txt.ndx")));
}

TEST_F(Cli, NextShowsTheKarbuleEvenWhenItsProgressCannotBeStored) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    WriteBytes(dir.File("a.txt"), "top\n%\nsecond\n");
    Run("index a.txt");
    Run("select a.txt.ndx");
    const auto settings = ReadBytes(dir.File("s.ini"));
    // Leaves reading to the owner and to others and writing to nobody. The run has to be made by
    // another user, because root may write regardless of these bits.
    std::filesystem::permissions(dir.File("s.ini"), std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::others_read);
    // The unprivileged child makes its own redirection files.
    for (const char* name : {"stdin", "stdout", "stderr"})
        std::filesystem::remove(dir.File(name));
    TRun run;
    const int code = test::RunUnprivileged([&] {
        run = RunSpawned("--settings s.ini next");
        return 0;
    });
    // Checks that the child got as far as its return; otherwise the files read below would say
    // nothing about the run.
    ASSERT_EQ(code, 0);
    // The child's result comes back through the files it left.
    run.out = ReadBytes(dir.File("stdout"));
    run.err = ReadBytes(dir.File("stderr"));
    EXPECT_EQ(run.out, "top\n");
    EXPECT_NE(run.err.find("Unable to write to " + dir.File("s.ini")), std::string::npos);
    // The failed store must leave the old settings whole, neither emptied nor cut short.
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), settings);
#endif
}

TEST_F(Cli, NextWithoutFilesGivesTheNotice) {
    const auto run = Run("next");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "karbules-cli: No karbule files are selected; add some with karbules-cli "
                       "add PATH..., or index and select them\n");
}

// The question goes to standard error: standard output may be a file.
TEST_F(Cli, ResetAsksUnlessToldYes) {
    WriteBytes(dir.File("s.ini"), "[/k]\r\nIndex=3\r\nRound=3\r\n");
    // Only y counts as consent, in either case and with blanks around it; an empty line or a
    // longer answer means no. Declining is no failure, so the exit code is 0 in every row.
    const std::vector<std::pair<std::string, bool>> table = {
        {"n\n", false}, {"\n", false}, {"yes please\n", false}, {" Y \n", true}};
    for (const auto& [answer, resets] : table) {
        // Written anew for each row, since a row that resets takes the stored place away.
        WriteBytes(dir.File("s.ini"), "[/k]\r\nIndex=3\r\nRound=3\r\n");
        const auto run = Run("reset", answer);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, "karbules-cli: Do you want to reset the viewed karbules? (All the "
                           "karbules will be shown again) [y/N] ");
        EXPECT_EQ(run.out, resets ? "Every karbule file starts afresh\n" : "") << answer;
        // A reset removes Index and Round but keeps the section line. Comparing the equality with
        // resets also checks that the other rows did not reset.
        EXPECT_EQ(ReadBytes(dir.File("s.ini")) == "[/k]\r\n", resets) << answer;
    }
    WriteBytes(dir.File("s.ini"), "[/k]\r\nIndex=3\r\n");
    EXPECT_EQ(Run("reset --yes").code, 0);
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), "[/k]\r\n");
}

TEST_F(Cli, FailuresAndUsageErrorsHaveTheirExitCodes) {
    // A command line that cannot be understood gives 2; a correct one that fails on its files
    // gives 1.
    const std::vector<std::pair<std::string, int>> table = {
        {"frobnicate", 2},        {"index", 2},      {"select", 2},     {"next --seed", 2},
        {"next --seed x", 2},     {"reset --no", 2}, {"list extra", 2}, {"select missing.ndx", 1},
        {"index missing.txt", 1}, {"--help", 0},     {"--version", 0}};
    for (const auto& [arguments, code] : table) {
        const auto run = Run(arguments);
        EXPECT_EQ(run.code, code) << arguments << ": " << run.err;
        if (code == 2) {
            EXPECT_NE(run.err.find("karbules-cli:"), std::string::npos) << arguments;
        }
    }
    EXPECT_NE(Run("select missing.ndx").err.find(dir.File("missing.ndx")), std::string::npos);
}

TEST_F(Cli, Rot13FileIsPrintedDecoded) {
    // The text carries no mark of its encoding, only the name ends in -o. Each letter moves by 13
    // places, so Uryyb becomes Hello.
    WriteBytes(dir.File("jokes-o"), "Uryyb\n%\nJbeyq\n");
    Run("index jokes-o");
    Run("select jokes-o.ndx");
    EXPECT_EQ(Run("next").out, "Hello\n");
    EXPECT_EQ(Run("next").out, "World\n");
}

} // namespace
} // namespace karbules
