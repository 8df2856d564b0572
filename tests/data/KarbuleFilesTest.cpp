/*
 * Writes small karbule files byte by byte into a temporary folder, runs the index builder, the
 * reader, the string-list functions and the direct picker on them, and compares what comes back
 * with results worked out by hand. Tables drive the index, reading and text-finding tests, one
 * test to a row. One way of counting ties the parts together: lines are numbered from zero, the
 * index holds the numbers of separator lines, and the reader takes such a number and returns the
 * text after it, a negative one meaning the top of the file.
 */
#include "TestFiles.h"
#include "format/LineReader.h"
#include "format/StringList.h"
#include "pick/DirectPick.h"
#include "pick/IndexFile.h"
#include "pick/KarbuleTexts.h"
#include "pick/Picking.h"
#include "text/KarbuleError.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace karbules {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::WriteBytes;

// A count of zero or less gives an empty string.
std::string Repeated(const std::string& text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i)
        all += text;
    return all;
}

// A file whose lines at the given numbers are separators and every other
// line a text, and the index that names those lines.
std::pair<std::string, std::string> SeparatorsAt(const std::vector<int>& lines) {
    std::string karbules, index;
    for (int line = 0, next = 0; next < static_cast<int>(lines.size()); ++line) {
        const bool separator = line == lines[static_cast<std::size_t>(next)];
        karbules += separator ? "%\n" : "t\n";
        if (!separator) continue;
        index += std::to_string(line) + "\r\n";
        ++next;
    }
    return {karbules, index};
}

// The name becomes part of the test's name, so GoogleTest needs it unique within the table and
// made of letters, digits and underscores.
struct TIndexCase {
    const char* name;
    std::string karbules;
    std::string index; // expected bytes; empty: no index file
};

class IndexBuilder : public ::testing::TestWithParam<TIndexCase> {};

TEST_P(IndexBuilder, WritesTheLineNumberOfEverySeparator) {
    test::TTempDir dir;
    const auto file = dir.File("art");
    WriteBytes(file, GetParam().karbules);
    const auto result = CreateIndex(file);
    EXPECT_EQ(result.IndexFile, file + ".ndx");
    const bool written = std::filesystem::exists(result.IndexFile);
    // Asserted rather than expected: if the file is there against the row's word, or missing, the
    // comparisons below would only add noise.
    ASSERT_EQ(written, !GetParam().index.empty());
    if (written) {
        EXPECT_EQ(ReadBytes(result.IndexFile), GetParam().index);
    }
    // The index has one LF for each number, so counting them gives the separators to expect. A
    // file of separators alone must therefore report 0, although it holds some.
    EXPECT_EQ(result.Separators, static_cast<std::uint64_t>(std::count(
                                     GetParam().index.begin(), GetParam().index.end(), '\n')));
    // Nothing but the index is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), written ? 2 : 1);
}

// MixedEnds shows the counting: CR, LF, CR LF and LF CR follow one another, and LF CR is two line
// ends, so its lines are "one", "%", "two", "three", an empty one and "%", which puts the
// separators on 1 and 5. A line is a separator only if "%" is all it holds; "%%", "% " and " %"
// are text.
INSTANTIATE_TEST_SUITE_P(
    Table, IndexBuilder,
    ::testing::Values(TIndexCase{"Example", "one\r\n%\r\ntwo\r\nthree\r\n%\r\nfour\r\n",
                                 "1\r\n4\r\n"},
                      TIndexCase{"LoneCr", "one\r%\rtwo\rthree\r%\rfour\r", "1\r\n4\r\n"},
                      TIndexCase{"LoneLf", "one\n%\ntwo\nthree\n%\nfour\n", "1\r\n4\r\n"},
                      TIndexCase{"MixedEnds", "one\r%\ntwo\r\nthree\n\r%", "1\r\n5\r\n"},
                      TIndexCase{"FirstLineSeparator", "%\r\na\r\n", "0\r\n"},
                      TIndexCase{"EndsWithSeparator", "a\r\n%\r\nb\r\n%\r\n", "1\r\n3\r\n"},
                      TIndexCase{"LastSeparatorWithoutLineEnd", "a\n%", "1\r\n"},
                      TIndexCase{"EmptyLinesCount", "\r\n\r\n%\r\n", "2\r\n"},
                      TIndexCase{"OnlyTrailingSpace", "a\r\n% \r\n %\r\n", ""},
                      TIndexCase{"DoublePercent", "%%\r\n%\r\n", "1\r\n"},
                      TIndexCase{"NulAndCtrlZAreOrdinary", "a\x1A\n%\n\0\n%\n"s, "1\r\n3\r\n"},
                      TIndexCase{"IndexFileItself", "1\r\n4\r\n", ""},
                      TIndexCase{"EmptyFile", "", ""},
                      // Separators with no text between them hold no karbule.
                      TIndexCase{"SeparatorsOnly", "%\n%\r\n%", ""},
                      // More numbers than one written block, all dropped again.
                      TIndexCase{"ManySeparatorsOnly", Repeated("%\n", 40000), ""},
                      TIndexCase{"TwoInARowThenText", "%\n%\nx\n", "0\r\n1\r\n"},
                      // Numbers that grow a digit, by steps of one digit and
                      // of more, carrying through nines.
                      TIndexCase{"NumbersGrowADigit",
                                 SeparatorsAt({1, 8, 9, 10, 17, 99, 100, 108, 991, 1000, 1013, 1999,
                                               2000, 9995, 10004, 10019})
                                     .first,
                                 SeparatorsAt({1, 8, 9, 10, 17, 99, 100, 108, 991, 1000, 1013, 1999,
                                               2000, 9995, 10004, 10019})
                                     .second}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexBuilder, CrLfSplitAcrossReadChunksIsOneLineEnd) {
    test::TTempDir dir;
    // The file is named by its full path; the index builder adds ".ndx" to that.
    const auto file = dir.File("big");
    // The reader fills 1 MiB at a time: put a CR as the chunk's last byte.
    std::string text(1 << 20, 'x');
    // The LF that belongs to this CR is the first byte of the second chunk. Taken for a line end
    // of its own it would add an empty line, and the index would read 2 and 3 instead of 1 and 2.
    text[(1 << 20) - 1] = '\r';
    text += "\n%\n%\r";
    WriteBytes(file, text);
    CreateIndex(file);
    EXPECT_EQ(ReadBytes(file + ".ndx"), "1\r\n2\r\n");
    EXPECT_EQ(ReadKarbule(file, 1, false), TStringList{});
}

// Three runs over one index file: the first replaces bytes that are no index at all, the second
// replaces a good index with an equal one, and the third finds no separator and must leave the old
// file as it is.
TEST(IndexBuilder, ReplacesAnOldIndexAndKeepsItWhenNothingIsWritten) {
    test::TTempDir dir;
    const auto file = dir.File("art.txt");
    WriteBytes(file + ".ndx", "stale\r\n");
    WriteBytes(file, "a\n%\nb\n");
    CreateIndex(file);
    EXPECT_EQ(ReadBytes(file + ".ndx"), "1\r\n");
    CreateIndex(file);
    EXPECT_EQ(ReadBytes(file + ".ndx"), "1\r\n");
    WriteBytes(file, "no separators now\n");
    // The count tells about this run, not about the index still lying there from the run before.
    EXPECT_EQ(CreateIndex(file).Separators, 0u);
    EXPECT_EQ(ReadBytes(file + ".ndx"), "1\r\n");
}

TEST(IndexBuilder, SeveralFilesArePutInPlaceInBatches) {
    test::TTempDir dir;
    // More files than one batch holds, one of them without separators.
    std::vector<std::string> files;
    // File 7 is the one without a separator. The number in the last line makes the files differ,
    // while the index stays "1" for the others.
    for (int i = 0; i < 300; ++i) {
        files.push_back(dir.File("k" + std::to_string(i)));
        WriteBytes(files.back(), i == 7 ? "no separator\n" : "a\n%\nb" + std::to_string(i) + "\n");
    }
    std::vector<std::string> seen;
    // The callback notes files in the order they are told, so the checks on positions 7 and 8 also
    // prove that a file without an index keeps its turn among its neighbours.
    const auto results = CreateIndexes(files, [&](const std::string& file, const TIndexResult& r) {
        seen.push_back(file + (r.Separators ? "" : " none"));
    });
    ASSERT_EQ(results.size(), files.size());
    EXPECT_EQ(seen[7], files[7] + " none");
    EXPECT_EQ(seen[8], files[8]);
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(files[i] + ".ndx"), i != 7) << i;
    // The last file belongs to a batch that is not full; its index must be put in place too.
    EXPECT_EQ(ReadBytes(files[299] + ".ndx"), "1\r\n");
    // Nothing but the karbule and index files is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 599);
}

// The missing file stands between two good ones: the index of "a" must survive the error and "c"
// must not get one. The folder then holds "a", "c" and "a.ndx", so the 3 also rules out a
// temporary file left by the broken batch.
TEST(IndexBuilder, AFailureInABatchKeepsTheIndexesBuiltBeforeIt) {
    test::TTempDir dir;
    WriteBytes(dir.File("a"), "x\n%\n");
    WriteBytes(dir.File("c"), "y\n%\n");
    EXPECT_THROW(CreateIndexes({dir.File("a"), dir.File("missing"), dir.File("c")},
                               [](const std::string&, const TIndexResult&) {}),
                 EKarbuleError);
    EXPECT_EQ(ReadBytes(dir.File("a.ndx")), "1\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.ndx")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
}

TEST(IndexBuilder, MissingFileNamesTheFileAndTheReason) {
    test::TTempDir dir;
    try {
        CreateIndex(dir.File("missing"));
        FAIL() << "no error";
    } catch (const EKarbuleError& e) {
        // The whole message is compared, including the system's own words for the reason after the
        // colon.
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open file " + dir.File("missing") + ": No such file or directory");
    }
}

TEST(IndexBuilder, RefusedIndexWriteFailsAndLeavesNoTemporaryFile) {
#ifdef _WIN32
    GTEST_SKIP() << "another user (fork and setuid) makes the refusal; Windows has no fork";
#else
    test::TTempDir dir;
    const auto file = dir.File("art");
    WriteBytes(file, "a\n%\n");
    // Reading and entering the folder stay allowed, creating files in it does not. Permission bits
    // do not hold back a superuser, so the attempt has to run as another user, for whom the bits
    // for others count.
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // The result comes back as an exit code, because a failed expectation inside the child process
    // would not reach this one: 0 is the expected error, 1 no error at all, 2 an error with other
    // words.
    const int code = test::RunUnprivileged([&] {
        try {
            CreateIndex(file);
            return 1;
        } catch (const EKarbuleError& e) {
            // Searching backwards from position 0 can match only at the start, so this tests a
            // prefix and leaves the system's reason open.
            return std::string(e.what()).rfind("Cannot create file " + file + ".ndx", 0) == 0 ? 0
                                                                                              : 2;
        }
    });
    // Write permission must be back before the folder's files can be deleted.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
#endif
}

// The separator is the line number as the index gives it; the lines are those up to the next
// separator or the end of the file.
struct TReadCase {
    const char* name;
    std::string karbules;
    std::int64_t separator;
    TStringList lines;
};

class KarbuleReader : public ::testing::TestWithParam<TReadCase> {};

TEST_P(KarbuleReader, ReadsFromAfterTheSeparatorToTheNextOne) {
    test::TTempDir dir;
    WriteBytes(dir.File("k"), GetParam().karbules);
    EXPECT_EQ(ReadKarbule(dir.File("k"), GetParam().separator, false), GetParam().lines);
}

// Its lines are 0 "one", 1 "%", 2 "two", 3 "three", 4 "%" and 5 "four", so the index would name 1
// and 4.
const std::string Example = "one\r\n%\r\ntwo\r\nthree\r\n%\r\nfour\r\n";

// No text gives an empty list and no error, be it after a last separator, between two in a row or
// past the end of the file. An empty line is text: "%", "", "x", "", "%" read from 0 gives three
// lines.
INSTANTIATE_TEST_SUITE_P(
    Table, KarbuleReader,
    ::testing::Values(TReadCase{"Top", Example, -1, {"one"}},
                      TReadCase{"Middle", Example, 1, {"two", "three"}},
                      TReadCase{"LastRunsToTheEnd", Example, 4, {"four"}},
                      TReadCase{"NegativeLineReadsTheTop", Example, -7, {"one"}},
                      TReadCase{"LastLineWithoutLineEnd", "a\n%\nb\nc", 1, {"b", "c"}},
                      TReadCase{"EndsWithSeparator", "a\n%\nb\n%\n", 3, {}},
                      TReadCase{"TwoSeparatorsInARow", "a\n%\n%\nb\n", 1, {}},
                      TReadCase{"FirstLineSeparator", "%\na\n", -1, {}},
                      TReadCase{"PastTheEnd", "a\n%\nb\n", 50, {}},
                      TReadCase{"EmptyLinesKept", "%\n\nx\n\n%\n", 0, {"", "x", ""}},
                      TReadCase{"LoneLfEndsALine", "a\n%\nb\nc\r\n%", 1, {"b", "c"}},
                      TReadCase{"TrailingSpaceIsText", "%\n% \nx\n%\n", 0, {"% ", "x"}},
                      TReadCase{"NulAndCtrlZStay",
                                "%\na\0b\x1A"
                                "c\n%\n"s,
                                0,
                                {"a\0b\x1A"
                                 "c"s}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KarbuleReader, EveryIndexLineAddressesTheKarbuleAfterItsSeparator) {
    // Whatever the line ends, the index and the reader count lines alike.
    test::TTempDir dir;
    const auto file = dir.File("mixed");
    WriteBytes(file, "t0\r\n%\rk1a\nk1b\r\n%\n\n%\r\nk3\r%\nk4");
    CreateIndex(file);
    const auto index = LoadStringList(file + ".ndx");
    const std::vector<TStringList> expected = {{"k1a", "k1b"}, {""}, {"k3"}, {"k4"}};
    ASSERT_EQ(index.size(), expected.size());
    for (std::size_t i = 0; i < index.size(); ++i)
        EXPECT_EQ(ReadKarbule(file, std::stoll(index[i]), false), expected[i]) << "line " << i;
    EXPECT_EQ(ReadKarbule(file, -1, false), TStringList{"t0"});
}

TEST(KarbuleReader, Rot13FilesAreDecodedButSeparatorsTestedAsStored) {
    test::TTempDir dir;
    // ROT13 moves letters only, so the comma, the digits and the "%" are stored as they read.
    WriteBytes(dir.File("k"), "%\nUryyb, Jbeyq! 42\nNOP\n%\n");
    EXPECT_EQ(ReadKarbule(dir.File("k"), 0, true), (TStringList{"Hello, World! 42", "ABC"}));
}

TEST(StringListRule, LinesEndAtCrLfCrOrLfAndNulEndsTheText) {
    EXPECT_EQ(SplitLines("a\r\nb\rc\nd"), (TStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitLines("a\r\n"), TStringList{"a"});
    EXPECT_EQ(SplitLines("\r\n\r\n"), (TStringList{"", ""}));
    EXPECT_EQ(SplitLines("a\nb\0c\nd"s), (TStringList{"a", "b"}));
    EXPECT_EQ(SplitLines(""), TStringList{});
    test::TTempDir dir;
    // The literal is cut after \0, since "\05" would be read as one octal character. The five
    // lines are "1", "2", "3", an empty one and "4", the last ended by the NUL.
    WriteBytes(dir.File("l"), "1\r\n2\r3\n\n4\0"
                              "5\n6"s);
    EXPECT_EQ(CountStringListLines(dir.File("l")), 5u);
    EXPECT_EQ(LoadStringList(dir.File("l")).size(), 5u);
}

TEST(StringListRule, ScanKeepsOnlyTheWantedLineAcrossReadChunks) {
    test::TTempDir dir;
    // The scanner reads 64 KiB at a time: let lines straddle that boundary,
    // once with a CR LF split between two chunks.
    const std::string longLine(70000, 'x');
    // The first two lines with their ends take 3 + 70002 = 70005 bytes, so the y's fill up to byte
    // 131071. The CR is then the last byte of the second 64 KiB chunk and its LF the first of the
    // third; the boundary at 65536 falls inside the long line.
    const std::string text =
        "a\r\n" + longLine + "\r\n" + std::string(131071 - 70005, 'y') + "\r\nz";
    WriteBytes(dir.File("l"), text);
    const auto lines = LoadStringList(dir.File("l"));
    ASSERT_EQ(lines.size(), 4u);
    for (std::uint64_t wanted = 0; wanted < 5; ++wanted) {
        // Wanted number 4 is past the last line: the count must still be 4 and the old content
        // must be gone.
        std::string line = "stale";
        EXPECT_EQ(ScanStringList(dir.File("l"), wanted, &line), 4u);
        EXPECT_EQ(line, wanted < 4 ? lines[wanted] : std::string()) << "line " << wanted;
    }
}

// The places that hold text, by the separator before each (-1: the top).
struct TTextsCase {
    const char* name;
    std::string karbules;
    std::vector<std::int64_t> after;
};

class KarbuleTexts : public ::testing::TestWithParam<TTextsCase> {};

// CountTexts has to give the number of places that FindTexts lists.
TEST_P(KarbuleTexts, OnlyPlacesWithALineAreTexts) {
    test::TTempDir dir;
    WriteBytes(dir.File("k"), GetParam().karbules);
    const TKarbuleTexts texts = FindTexts(dir.File("k"));
    EXPECT_EQ(texts.After, GetParam().after);
    EXPECT_EQ(CountTexts(dir.File("k")), GetParam().after.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, KarbuleTexts,
    ::testing::Values(TTextsCase{"NoTrailingSeparator", "a\n%\nb\n%\nc\n", {-1, 1, 3}},
                      TTextsCase{"TrailingSeparator", "a\n%\nb\n%\nc\n%\n", {-1, 1, 3}},
                      TTextsCase{"TrailingSeparatorCrLf", "a\r\n%\r\nb\r\n%\r\n", {-1, 1}},
                      TTextsCase{"TwoInARow", "a\n%\n%\nb\n", {-1, 2}},
                      TTextsCase{"StartsWithTwo", "%\n%\nx\n%\ny\n%\n", {1, 3}},
                      // An empty line is a line of the karbule.
                      TTextsCase{"EmptyLineIsText", "%\n\n%\n", {0}},
                      TTextsCase{"SeparatorsOnly", "%\n%\n%\n", {}},
                      TTextsCase{"EmptyFile", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Straight from the files: every draw shows a text, each file weighed by
// its texts; a file of separators alone is refused as no karbule file.
TEST(DirectPick, NeverDrawsAnEmptyPlace) {
    test::TTempDir dir;
    WriteBytes(dir.File("a"), "%\n%\none\n%\n%\ntwo\n%\n");
    WriteBytes(dir.File("b"), "three\n%\n");
    const TDirectPicker picker({dir.File("a"), dir.File("b")});
    TMersenneRandom random(5);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i)
        for (const bool pondered : {true, false}) {
            const TDirectPick pick = picker.Pick(pondered, random);
            // Checked before the first line is used as the key below; each text here is one line
            // long.
            ASSERT_EQ(pick.Lines.size(), 1u);
            ++seen[pick.Lines[0]];
        }
    EXPECT_EQ(seen.size(), 3u);
    // The 175 to 250 fit one kind of draw giving each text a third of 300, so 100, and the other
    // giving each file half, so 75, 75 and 150. The seed is fixed, so the counts repeat.
    for (const auto& [text, count] : seen)
        EXPECT_GT(count, 100) << text; // 175 to 250 each, as weighed
    WriteBytes(dir.File("c"), "%\n%\n");
    try {
        // The refusal comes from the constructor, before any draw, even though the first file is a
        // good one.
        TDirectPicker({dir.File("a"), dir.File("c")});
        ADD_FAILURE() << "no error";
    } catch (const EKarbuleError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The file " + dir.File("c") + " doesn't appear to be a karbule file");
    }
}

} // namespace
} // namespace karbules
