// The flags of next, -m, picks from given files and write errors on
// standard output.
#include "CliFixture.h"
#include "LineRuleCases.h"

#include <fcntl.h>
#include <unistd.h>

namespace karbules {
namespace {

using test::Cli;
using test::ReadBytes;
using test::TRun;
using test::WriteBytes;

// With its line end this makes a karbule of 171 bytes. A plain -l is expected to pass over tiny
// and print this one, so it has to stay longer than the length -l takes when no -n is given.
const std::string Long(170, 'L');

// Works with files whose picks are known in advance: a fresh walk starts at the top karbule, so a
// test can name the exact text a first pick prints.
class CliNext : public Cli {
protected:
    // a.txt walks tiny (5 bytes), the long one, then ok (3 bytes); j-o holds
    // ROT13 text.
    void SetUp() override {
        WriteBytes(dir.File("a.txt"), "tiny\n%\n" + Long + "\n%\nok\n");
        WriteBytes(dir.File("j-o"), "Uryyb\n%\nJbeyq\n");
        WriteBytes(dir.File("one.txt"), "only\n%\n");
        // Only these two get the index files that Select names; one.txt is left out and serves the
        // rows that give a karbule file directly.
        Run("index a.txt j-o");
    }
    // Removing the settings file drops the stored walk together with the old selection, so the
    // next pick is a top karbule again. With an empty argument nothing stays selected; select is
    // not run then, since without arguments it is a usage error.
    void Select(const std::string& indexFiles) {
        std::remove(dir.File("s.ini").c_str());
        if (!indexFiles.empty()) Run("select " + indexFiles);
    }
};

TEST_F(CliNext, FlagsGiveTheirOutputAndExitCode) {
    struct TCase {
        std::string selection;
        std::string arguments;
        std::string out; // exact, or a part of it when partOnly
        int code;
        std::string errPart; // "" : standard error stays empty
        // Comes last and has a default, so that rows with exact output can leave it out.
        bool partOnly = false;
    };
    const std::string a = dir.File("a.txt");
    // Lengths include the line end. With -s -n 4, tiny (5 bytes) and the long karbule are passed
    // over and ok (3 bytes) fits; with -n 1 nothing fits, and the run fails instead of printing
    // something longer.
    const std::vector<TCase> table = {
        {"a.txt.ndx", "", "tiny\n", 0, ""},
        {"a.txt.ndx", "next", "tiny\n", 0, ""},
        {"a.txt.ndx", "next --seed 3", "tiny\n", 0, ""},
        {"a.txt.ndx", "-c", "tiny\n", 0, a + "\n"},
        {"a.txt.ndx", "--source", "tiny\n", 0, a + "\n"},
        {"a.txt.ndx", "-l", Long + "\n", 0, ""},
        {"a.txt.ndx", "-s", "tiny\n", 0, ""},
        {"a.txt.ndx", "-s -n 4", "ok\n", 0, ""},
        {"a.txt.ndx", "-sn4", "ok\n", 0, ""},
        {"a.txt.ndx", "next --short --length=4", "ok\n", 0, ""},
        {"a.txt.ndx", "-l -n 100000", "", 1, "No karbule longer than 100000 bytes"},
        {"a.txt.ndx", "-s -n 1", "", 1, "No karbule of at most 1 byte found"},
        {"a.txt.ndx j-o.ndx", "-o", "Hello\n", 0, ""},
        {"a.txt.ndx j-o.ndx", "-a -o -c", "Hello\n", 0, dir.File("j-o") + "\n"},
        {"a.txt.ndx", "-o", "", 1, "No ROT13"},
        {"a.txt.ndx j-o.ndx", "-f", "Weighted pick, 2 files, 5 karbules", 0, "", true},
        {"a.txt.ndx j-o.ndx", "-f", " karbules  weight   chance  round   index  karbule file\n", 0,
         "", true},
        // The draws 0 and 1 go to the first file's weight of 2, the draw 2
        // to the second file's 1.
        {"a.txt.ndx j-o.ndx", "-f", "        3       2    66.7%      0      -1  " + a, 0, "", true},
        {"a.txt.ndx j-o.ndx", "-f", "        2       1    33.3%      0      -1  " + dir.File("j-o"),
         0, "", true},
        {"a.txt.ndx j-o.ndx", "-e -f", "Every file equally likely", 0, "", true},
        {"a.txt.ndx j-o.ndx", "-o -f", "   100.0%      0      -1  " + dir.File("j-o"), 0, "", true},
        {"a.txt.ndx", "-s one.txt", "only\n", 0, ""},
        {"a.txt.ndx", "next -c one.txt -s", "only\n", 0, dir.File("one.txt") + "\n"},
        {"", "", "", 1, "karbules-cli: No karbule files are selected"},
        {"a.txt.ndx", "-i", "", 2, "-i goes with -m"},
        {"a.txt.ndx", "-n", "", 2, "-n needs a value"},
        {"a.txt.ndx", "-n x", "", 2, "-n needs a whole number"},
        {"a.txt.ndx", "-x", "", 2, "unknown option -x"},
        {"a.txt.ndx", "--bogus", "", 2, "unknown option --bogus"},
        {"a.txt.ndx", "-f one.txt", "", 2, "-f lists the selected files"},
        {"a.txt.ndx", "-m '('", "", 2, "is no valid pattern"},
        {"a.txt.ndx", "next missing.txt", "", 1, "Cannot open file " + dir.File("missing.txt")},
        {"a.txt.ndx", "next a.txt.ndx", "", 1, "doesn't appear to be a karbule file"},
        {"a.txt.ndx", "--help", "  -m, --match PATTERN", 0, "", true},
    };
    for (const auto& row : table) {
        SCOPED_TRACE("karbules-cli " + row.arguments + " with " + row.selection);
        // Rows stay independent only because of this: the first row's pick moves the stored walk,
        // and without a new selection the second row would print the long karbule instead of tiny.
        Select(row.selection);
        const TRun run = Run(row.arguments);
        EXPECT_EQ(run.code, row.code);
        if (row.partOnly)
            EXPECT_NE(run.out.find(row.out), std::string::npos) << run.out;
        else
            EXPECT_EQ(run.out, row.out);
        // An empty text is found in every string, so only the comparison can show that standard
        // error stayed empty.
        if (row.errPart.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_NE(run.err.find(row.errPart), std::string::npos) << run.err;
    }
}

// A file ending with "%", as most collections end: twelve picks show texts
// only, the top in the first pass alone; list counts the texts.
TEST_F(CliNext, NothingIsShownWhereTheFileHoldsNoText) {
    // Nothing follows the third separator, so the texts are a, b and c. The walk gives a, b, c and
    // then b, c over and over.
    WriteBytes(dir.File("f"), "a\n%\nb\n%\nc\n%\n");
    // The separators cut this into nothing, nothing, d, nothing, e. As the top itself is empty,
    // the first pass already looks like the later ones: d, e.
    WriteBytes(dir.File("g"), "%\n%\nd\n%\n%\ne\n");
    Run("index f g");
    for (const auto& [file, shown] : {std::pair{"f", "abcbcbcbcbcb"}, std::pair{"g", "dedede"}}) {
        Select(std::string(file) + ".ndx");
        std::string seen;
        for (std::size_t i = 0; i < std::string(shown).size(); ++i) {
            const TRun run = Run("next");
            ASSERT_EQ(run.code, 0) << run.err;
            // The final LF is cut off. A pick without output is recorded as "_", so that it shows
            // up in the comparison at its place in the sequence.
            seen += run.out.empty() ? "_" : run.out.substr(0, run.out.size() - 1);
        }
        EXPECT_EQ(seen, shown);
    }
    Select("f.ndx g.ndx");
    // Three texts in f and two in g make 5; counting the empty parts as well would give 4 + 5 = 9.
    EXPECT_EQ(Run("list").out.rfind("Weighted pick, 2 files, 5 karbules\n", 0), 0u);
    // Separators alone are not enough: with no text between them the file is refused and gets no
    // index.
    WriteBytes(dir.File("h"), "%\n%\n");
    const TRun index = Run("index h");
    EXPECT_EQ(index.out, "Created 0 indexes\n");
    EXPECT_NE(index.err.find("or no text between such lines"), std::string::npos) << index.err;
}

TEST_F(CliNext, AFilterHidesKarbulesButTheWalkGoesOn) {
    Select("a.txt.ndx");
    // tiny is passed over on the way to the long one; then ok is due.
    EXPECT_EQ(Run("-l").out, Long + "\n");
    // The walk moved on from the long karbule that -l printed. Had a filtered pick left the stored
    // place alone, tiny would come here.
    EXPECT_EQ(Run("").out, "ok\n");
}

TEST_F(CliNext, GivenFilesLeaveSelectionAndWalkAlone) {
    Select("a.txt.ndx");
    // Both the selection and the walk's place are kept in this file, so equal bytes at the end
    // cover the two at once.
    const std::string before = ReadBytes(dir.File("s.ini"));
    for (int i = 0; i < 5; ++i) {
        const TRun run = Run("next j-o");
        // Either text will do, because no place in j-o is stored between the runs.
        EXPECT_TRUE(run.out == "Hello\n" || run.out == "World\n") << run.out;
    }
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), before);
}

TEST_F(CliNext, MatchPrintsEveryMatchingKarbuleWithItsSource) {
    // CR LF, lone CR and LF line ends; a ROT13 file is searched decoded.
    WriteBytes(dir.File("q.txt"), "Red sky\r\nat night\r\n%\r\nblue moon\r\n%\r\n"
                                  "red% herring\r%\rnothing\r%\rRED alert");
    WriteBytes(dir.File("r-o"), "erq guernq\n%\npnyz\n");
    Run("index q.txt r-o");
    Select("q.txt.ndx r-o.ndx");
    const std::string q = dir.File("q.txt");
    const std::string r = dir.File("r-o");
    struct TCase {
        std::string arguments;
        std::string out;
        std::string err;
        int code;
    };
    // Matching goes line by line, so sky.at does not reach across the line break, and separator
    // lines are not searched, so ^%$ finds nothing. Output ends lines with LF whatever the file
    // uses. With -l -n 12, "red% herring" counts 13 bytes with its line end and passes, while "red
    // thread" counts 11 and is left out.
    const std::vector<TCase> table = {
        {"-m red", "red% herring\n%\nred thread\n%\n", q + "\n" + r + "\n", 0},
        {"-m red -i", "Red sky\nat night\n%\nred% herring\n%\nRED alert\n%\nred thread\n%\n",
         q + "\n" + q + "\n" + q + "\n" + r + "\n", 0},
        {"-m 'night$'", "Red sky\nat night\n%\n", q + "\n", 0},
        {"-m '^(blue|calm)'", "blue moon\n%\ncalm\n%\n", q + "\n" + r + "\n", 0},
        {"-m 'sky.at'", "", "karbules-cli: No karbule matches sky.at\n", 1},
        {"-m '^%$'", "", "karbules-cli: No karbule matches ^%$\n", 1},
        {"-m '^$'", "", "karbules-cli: No karbule matches ^$\n", 1},
        {"-m red -l -n 12", "red% herring\n%\n", q + "\n", 0},
        {"-m red -o", "red thread\n%\n", r + "\n", 0},
        {"-m moon q.txt", "blue moon\n%\n", q + "\n", 0},
        // Literal starts found first: an optional letter, branches, letter case.
        {"-m 'blx?ue'", "blue moon\n%\n", q + "\n", 0},
        {"-m 'moon|thread'", "blue moon\n%\nred thread\n%\n", q + "\n" + r + "\n", 0},
        {"-m 'ALERT|Moon' -i", "blue moon\n%\nRED alert\n%\n", q + "\n" + q + "\n", 0},
        {"-m 'her+ing$'", "red% herring\n%\n", q + "\n", 0},
        // Plain text inside the pattern found first.
        {"-m '[bc]lue m'", "blue moon\n%\n", q + "\n", 0},
        {"-m '(at|for) night$'", "Red sky\nat night\n%\n", q + "\n", 0},
        {"-m 'h{1}erring'", "red% herring\n%\n", q + "\n", 0},
        {"-m '[[:upper:]]+ ALERT' -i", "RED alert\n%\n", q + "\n", 0},
    };
    // One selection serves all rows: -m prints every match, so the result must not depend on what
    // earlier rows did.
    for (const auto& row : table) {
        SCOPED_TRACE(row.arguments);
        const TRun run = Run(row.arguments);
        EXPECT_EQ(run.code, row.code);
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, row.err);
    }
}

// Drops lines that are exactly "%". Both sides of the comparison need it: the expected lines hold
// the file's own separators, the printed ones the "%" that -m puts after each match.
std::vector<std::string> WithoutSeparators(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const auto& line : lines)
        if (line != "%") kept.push_back(line);
    return kept;
}

// The search cuts karbule files into the lines the core's reader cuts (a
// byte 0x00 is ordinary there), also where a CR LF is cut by a read.
TEST_F(CliNext, MatchCutsLinesAsTheCoreDoes) {
    for (const auto& row : test::LineRuleCases()) {
        SCOPED_TRACE(row.Name);
        WriteBytes(dir.File("t.txt"), row.Text);
        // The pattern ^ matches at the start of a line whatever it holds, so the whole file comes
        // out, cut as the search cut it.
        const TRun run = Run("next -m '^' t.txt");
        const auto expected = WithoutSeparators(row.Lines);
        EXPECT_EQ(run.code, expected.empty() ? 1 : 0);
        std::vector<std::string> printed;
        // Split by hand at LF alone, so that a stray CR or a byte 0x00 stays in the line and is
        // compared.
        for (std::size_t at = 0; at < run.out.size();) {
            const std::size_t end = run.out.find('\n', at);
            // Has to stop the test: with npos, end + 1 would wrap to 0 and the loop would start
            // over without end.
            ASSERT_NE(end, std::string::npos) << "every printed line ends at LF";
            printed.push_back(run.out.substr(at, end - at));
            at = end + 1;
        }
        EXPECT_EQ(WithoutSeparators(printed), expected);
    }
}

TEST_F(CliNext, AWriteErrorOnStandardOutputFailsAndKeepsTheWalk) {
#ifdef _WIN32
    GTEST_SKIP() << "relies on sh redirections (/dev/full, a pipe's descriptor); no sh on Windows";
#else
    Select("a.txt.ndx");
    const std::string before = ReadBytes(dir.File("s.ini"));
    for (const char* arguments : {"", "-m tiny", "-f", "list"}) {
        SCOPED_TRACE(arguments);
        const int status = std::system((Command(arguments) + " >/dev/full 2>stderr").c_str());
        // The status of std::system is packed. An exit code can be taken from it only after a
        // normal exit; -1 stands for any other end and never equals 1.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        EXPECT_NE(ReadBytes(dir.File("stderr")).find("cannot write to standard output"),
                  std::string::npos);
        // A karbule that could not be printed does not count as shown, so the walk's place must
        // not have been stored.
        EXPECT_EQ(ReadBytes(dir.File("s.ini")), before);
    }

    // A pipe whose reader is gone: no death by signal, exit code 1.
    int fds[2];
    // The reading end is closed before the command starts. Otherwise the child would inherit it,
    // the pipe would still have a reader and the write would succeed.
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // The child inherits the writing end under the same descriptor number. SIGPIPE would by
    // default kill the program, which arrives here as -1 or as the shell's 128 + 13 = 141, so 1
    // means that it handled the error itself.
    const int status =
        std::system((Command("") + " >&" + std::to_string(fds[1]) + " 2>stderr").c_str());
    ::close(fds[1]);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), before);
    // With a working output the top karbule is still due, although the failed runs before had
    // tried to print it.
    EXPECT_EQ(Run("").out, "tiny\n");
#endif
}

} // namespace
} // namespace karbules
