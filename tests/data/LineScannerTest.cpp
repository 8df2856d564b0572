/*
 * Checks the fast ways of finding lines against a slow splitter that goes byte by byte. Texts are
 * built at random from a fixed seed, or with line ends laid across the edges of mask words, calls
 * and read pieces. The first tests hand them to each scan kernel in memory and compare the masks;
 * the later ones write them to a file and compare the index, the counts, the lines read and the
 * marks. A table of cases split by hand then goes through every entry point and so does not lean
 * on the splitter.
 */
#include "format/LineScanner.h"

#include "LineRuleCases.h"
#include "TestFiles.h"
#include "format/LineReader.h"
#include "format/StringList.h"
#include "pick/IndexFile.h"
#include "pick/Picking.h"
#include "text/KarbuleError.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <vector>

namespace karbules {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// The line rule spelt out byte by byte, with no masks: what everything
// else is checked against.
struct TReference {
    // A last line without a line end is listed here but has no entry in ends, so lines is longer
    // by one exactly when the text stops inside a line.
    std::vector<std::string> lines;
    std::vector<std::size_t> ends; // position of each line's first end byte
};

// "a\r\nb" gives the lines "a" and "b" and one end, at 1. A text that stops right after a line end
// gets no further empty line.
TReference SplitPlainly(const std::string& text) {
    TReference r;
    std::string line;
    bool inLine = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Must come before the next test: the CR has already ended the line, and its LF would
        // otherwise end a second, empty one. In CR CR LF only the LF is passed over, which leaves
        // two ends.
        if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
        if (c == '\r' || c == '\n') {
            r.lines.push_back(line);
            r.ends.push_back(i);
            line.clear();
            inLine = false;
            continue;
        }
        line += c;
        inLine = true;
    }
    if (inLine) r.lines.push_back(line);
    return r;
}

// Numbers separators even when a text has no other line, a case in which CreateIndex writes no
// index. Texts compared with it therefore need at least one line that is not a separator.
std::string PlainIndex(const TReference& r) {
    std::string index;
    for (std::size_t i = 0; i < r.lines.size(); ++i)
        if (r.lines[i] == "%") index += std::to_string(i) + "\r\n";
    return index;
}

// Kernels that this machine cannot run are left out, so a run covers only what is available here.
std::vector<TScanKernel> Kernels() {
    std::vector<TScanKernel> kernels;
    for (auto k : {TScanKernel::Scalar, TScanKernel::Sse2, TScanKernel::Avx2})
        if (KernelAvailable(k)) kernels.push_back(k);
    return kernels;
}

// Masks of text classified in pieces cut at the given positions, so that
// the carry crosses every cut.
struct TMasks {
    // Unpacked from bits because each piece starts its masks anew at bit 0; one entry per byte
    // makes the result comparable wherever the cuts fall.
    std::vector<std::uint64_t> lineEnds, separators; // per byte, as 0 or 1
    // The state after the last piece. It goes from call to call and is what joins a line or a CR
    // LF that was cut in two.
    TScanCarry carry;
};

// The cuts must be in rising order, as one that lies behind the current place is passed over. A
// cut at the current place gives an empty piece, which must leave the carry as it was.
TMasks Classify(TScanKernel kernel, const std::string& text, const std::vector<std::size_t>& cuts) {
    TMasks m;
    std::size_t from = 0;
    auto pieces = cuts;
    // The end of the text serves as the last cut, so the rest after the given ones is classified
    // too.
    pieces.push_back(text.size());
    for (std::size_t to : pieces) {
        if (to < from) continue;
        // Filled with ones so that a bit the kernel fails to write shows up as set. The extra word
        // keeps the buffers from being empty when the piece is.
        std::vector<std::uint64_t> ends(ScanWords(to - from) + 1, ~0ull);
        std::vector<std::uint64_t> seps(ScanWords(to - from) + 1, ~0ull);
        ClassifyBytesWith(kernel, text.data() + from, to - from, m.carry, ends.data(), seps.data());
        for (std::size_t i = 0; i < to - from; ++i) {
            // Byte 70 of a piece, for example, is bit 6 of word 1.
            m.lineEnds.push_back((ends[i / 64] >> (i % 64)) & 1);
            m.separators.push_back((seps[i / 64] >> (i % 64)) & 1);
        }
        // Bits past the end are clear.
        if ((to - from) % 64 != 0) {
            // A piece of 70 bytes uses 6 bits of its last word; shifting these out must leave 0. A
            // length divisible by 64 has no spare bits to test.
            const std::size_t last = (to - from) / 64;
            EXPECT_EQ(ends[last] >> ((to - from) % 64), 0u);
            EXPECT_EQ(seps[last] >> ((to - from) % 64), 0u);
        }
        from = to;
    }
    return m;
}

void ExpectMasksMatchReference(const std::string& text, const TMasks& m, const std::string& what) {
    const TReference r = SplitPlainly(text);
    std::vector<std::uint64_t> ends(text.size()), seps(text.size());
    // Runs over the ends, not the lines, since an unfinished last line sets no bit in either mask.
    for (std::size_t i = 0; i < r.ends.size(); ++i) {
        ends[r.ends[i]] = 1;
        // A separator is marked where its line ends, not at the "%": in "a\n%\r\n" both masks have
        // bit 3 set, and the LF at 4 has none.
        if (r.lines[i] == "%") seps[r.ends[i]] = 1;
    }
    EXPECT_EQ(m.lineEnds, ends) << what;
    EXPECT_EQ(m.separators, seps) << what;
    // The carry must say what the next piece needs to know: whether it begins a new line, and if
    // not, whether the open line is so far a lone "%". Only such a line can still become a
    // separator.
    const bool open = r.lines.size() > r.ends.size();
    EXPECT_EQ(m.carry.AtLineStart, !open) << what;
    EXPECT_EQ(m.carry.PercentLine, open && r.lines.back() == "%") << what;
}

// Random text of the bytes that matter to the rule, and a few that must not.
std::string RandomText(std::mt19937& random, std::size_t size) {
    // "%" stands twice to make lines of a single "%" more frequent. The NUL, the 0x1A and the
    // space must count as ordinary bytes.
    static const char alphabet[] = {'\r', '\n', '%', '%', 'a', '\0', '\x1A', ' '};
    std::string text(size, ' ');
    for (char& c : text)
        c = alphabet[random() % sizeof alphabet];
    return text;
}

TEST(LineScanner, EveryKernelMatchesThePlainRuleOnRandomText) {
    std::mt19937 random(12345);
    for (int round = 0; round < 300; ++round) {
        // From 0 to 699 bytes, so the empty text and those of several mask words both occur.
        const std::string text = RandomText(random, random() % 700);
        std::vector<std::size_t> cuts;
        for (int c = static_cast<int>(random() % 4); c > 0; --c)
            cuts.push_back(text.empty() ? 0 : random() % text.size());
        // Classify needs its cuts in rising order; equal ones may stay.
        std::sort(cuts.begin(), cuts.end());
        for (TScanKernel kernel : Kernels())
            ExpectMasksMatchReference(text, Classify(kernel, text, cuts),
                                      std::string(KernelName(kernel)) + " round " +
                                          std::to_string(round));
    }
}

// Each mix of line ends, placed so that it straddles a mask word or a cut
// between two calls, with the carry crossing between any two of its bytes.
const std::vector<std::string> LineEndMixes = {
    "%\r\n",   "%\r",    "%\n",  "\r\n",      "\n\r", "\r\r\n", "\n\n", "\r%\r\n%",
    "\n%\r\n", "%%\r\n", "% \n", "\r\n%\r\n", "\r",   "\n",     "%",    "\0%\n\x1A%\r"};

TEST(LineScanner, LineEndMixesAcrossEveryBoundary) {
    // 64 and 128 fall between two mask words, while 197 is three words and five bytes, so that cut
    // leaves a word partly filled.
    for (const std::size_t boundary : {std::size_t{64}, std::size_t{128}, std::size_t{197}}) {
        for (const auto& mix : LineEndMixes) {
            // Moves the mix byte by byte over the boundary: with 0 it starts right there, with its
            // full size it ends there.
            for (std::size_t back = 0; back <= mix.size(); ++back) {
                std::string text(boundary - back, 'x');
                // An early line end, so the text before the mix is more than one unbroken line.
                text[boundary / 3] = '\n';
                // The separator after "tail" shows that the scan has found its way again after the
                // mix.
                text += mix + "tail\n%\nend";
                for (TScanKernel kernel : Kernels())
                    ExpectMasksMatchReference(text, Classify(kernel, text, {boundary}),
                                              KernelName(kernel));
            }
        }
    }
}

TEST(LineScanner, FindLineEndAndNthSetBit) {
    for (std::size_t at : {0, 1, 15, 16, 17, 31, 100}) {
        std::string text(120, 'a');
        // Both line end bytes get their turn, CR at odd places and LF at even ones.
        text[at] = at % 2 ? '\r' : '\n';
        EXPECT_EQ(FindLineEnd(text.data(), text.size()), at);
        // The line end lies just outside the given length, so it must not be seen and the length
        // itself comes back.
        EXPECT_EQ(FindLineEnd(text.data(), at), at);
    }
    EXPECT_EQ(FindLineEnd("abc", 3), 3u);
    // Bits 3, 4 and 6 are set. Counting starts at 0, so number 0 is bit 3 and number 2 is bit 6.
    EXPECT_EQ(NthSetBit(0b1011000, 0), 3);
    EXPECT_EQ(NthSetBit(0b1011000, 2), 6);
    EXPECT_EQ(NthSetBit(1ull << 63, 0), 63);
}

// Files under every boundary mix: the index, the counts, line reading,
// skipping and marks all agree with the plain rule.
TEST(LineReaderFiles, EveryReaderAgreesWithThePlainRule) {
    test::TTempDir dir;
    const auto file = dir.File("k");
    std::mt19937 random(7);
    std::vector<std::string> texts;
    // Read pieces, and the slices the reader classifies at a time (8 KiB).
    for (const std::size_t boundary : {std::size_t{8192}, TLineReader::ReadPieceBytes})
        for (const auto& mix : LineEndMixes)
            for (std::size_t back = 0; back <= mix.size(); ++back) {
                // The mix again moves over the boundary. The piece size also comes from the reader
                // itself, so the texts follow if it changes.
                std::string text(boundary - back, 'y');
                text[100] = '\r';
                texts.push_back(text + mix + "\n%\r\nz");
            }
    // Up to 300000 bytes, enough for several read pieces with line ends all through them.
    for (int i = 0; i < 6; ++i)
        texts.push_back(RandomText(random, 1 + random() % 300000));
    texts.push_back("");

    for (std::size_t t = 0; t < texts.size(); ++t) {
        const std::string& text = texts[t];
        SCOPED_TRACE("text " + std::to_string(t));
        WriteBytes(file, text);
        const TReference r = SplitPlainly(text);
        const std::string index = PlainIndex(r);
        EXPECT_EQ(CreateIndex(file).Separators,
                  static_cast<std::uint64_t>(std::count(index.begin(), index.end(), '\n')));
        // Without separators no index is written and the one from an earlier text stays in the
        // folder, so there is nothing to compare.
        if (!index.empty()) {
            EXPECT_EQ(ReadBytes(file + ".ndx"), index);
        }

        // The string-list rule, which also stops at a byte 0x00.
        const TReference untilNul = SplitPlainly(text.substr(0, text.find('\0')));
        EXPECT_EQ(LoadStringList(file), untilNul.lines);
        EXPECT_EQ(CountStringListLines(file), untilNul.lines.size());

        // Skipping to sampled lines, then reading one; marks taken on the way
        // lead back to the same lines.
        std::vector<std::pair<std::uint64_t, std::uint64_t>> marks; // line, mark
        {
            TLineReader reader(file);
            EXPECT_EQ(reader.ScanLines(
                          0, [](std::uint64_t) {},
                          [&](std::uint64_t line, std::uint64_t mark) {
                              marks.push_back({line, mark});
                          }),
                      r.lines.size());
        }
        for (int s = 0; s < 20 && !r.lines.empty(); ++s) {
            // Up to one more than the number of lines, so skipping exactly to the end and past it
            // are tried too; both must skip what there is and then read nothing.
            const std::uint64_t k = random() % (r.lines.size() + 2);
            TLineReader reader(file);
            EXPECT_EQ(reader.SkipLines(k), std::min<std::uint64_t>(k, r.lines.size()));
            std::string line;
            EXPECT_EQ(reader.ReadLine(line), k < r.lines.size());
            if (k < r.lines.size()) {
                EXPECT_EQ(line, r.lines[k]) << "line " << k;
            }
        }
        for (const auto& [line, mark] : marks) {
            // A mark may stand behind the last line, where there is no line to read back.
            if (line >= r.lines.size()) continue;
            TLineReader reader(file);
            ASSERT_TRUE(reader.MoveToMark(mark));
            std::string text2;
            ASSERT_TRUE(reader.ReadLine(text2));
            EXPECT_EQ(text2, r.lines[line]) << "mark of line " << line;
        }
    }
}

// Reads from wherever the reader stands, not from the start of the file.
std::vector<std::string> ReadAllLines(TLineReader& reader) {
    std::vector<std::string> lines;
    for (std::string line; reader.ReadLine(line);)
        lines.push_back(line);
    return lines;
}

// The same texts through every way into lines: in memory, loaded, read line
// by line, skipped to and counted; with a byte 0x00 ordinary or ending.
TEST(LineRule, EveryEntryPointCutsTheSameLines) {
    // The table places its CR as the last byte of a read by this size: 65533 x's, LF and "%" come
    // first, so the CR is byte 65535. With another piece size those rows would pass without
    // testing the split.
    static_assert(test::LineRuleReadPiece == TLineReader::ReadPieceBytes);
    test::TTempDir dir;
    const auto file = dir.File("k");
    for (const auto& row : test::LineRuleCases()) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(SplitLines(row.Text, TTextEnd::AtLastByte), row.Lines);
        // Without the second argument a NUL ends the text.
        EXPECT_EQ(SplitLines(row.Text), row.LinesToNul);
        WriteBytes(file, row.Text);
        EXPECT_EQ(LoadStringList(file), row.LinesToNul);
        EXPECT_EQ(CountStringListLines(file), row.LinesToNul.size());
        {
            TLineReader reader(file);
            EXPECT_EQ(ReadAllLines(reader), row.Lines);
        }
        {
            TLineReader reader(file, TTextEnd::AtNul);
            EXPECT_EQ(ReadAllLines(reader), row.LinesToNul);
        }
        {
            TLineReader reader(file);
            EXPECT_EQ(reader.ScanLines(
                          0, [](std::uint64_t) {}, [](std::uint64_t, std::uint64_t) {}),
                      row.Lines.size());
        }
        // Skipping all the lines is allowed and gives their full number; only the read after it
        // fails.
        for (std::size_t k = 0; k <= row.Lines.size(); ++k) {
            TLineReader reader(file);
            EXPECT_EQ(reader.SkipLines(k), k);
            std::string line;
            EXPECT_EQ(reader.ReadLine(line), k < row.Lines.size()) << "after skipping " << k;
            if (k < row.Lines.size()) {
                EXPECT_EQ(line, row.Lines[k]) << "after skipping " << k;
            }
        }
        for (std::size_t k = 0; k < row.LinesToNul.size(); ++k) {
            std::string line;
            // The count covers the whole list whichever line is wanted, so the scan may not stop
            // once it has found it.
            EXPECT_EQ(ScanStringList(file, k, &line), row.LinesToNul.size());
            EXPECT_EQ(line, row.LinesToNul[k]);
        }
    }
}

TEST(LineReaderFiles, MarkOfTheCurrentLineLeadsBackToIt) {
    test::TTempDir dir;
    const auto file = dir.File("k");
    // A CR LF cut by the read piece: the mark falls between CR and LF.
    std::string text(TLineReader::ReadPieceBytes - 1, 'x');
    text += "\r\nnext\rlast";
    WriteBytes(file, text);
    TLineReader reader(file);
    std::string line;
    ASSERT_TRUE(reader.ReadLine(line));
    const auto mark = reader.Mark();
    // Moves the reader on first, so that going back to the mark is a real step and not a stay in
    // place.
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, "next");
    ASSERT_TRUE(reader.MoveToMark(mark));
    ASSERT_TRUE(reader.ReadLine(line));
    // Starting at the LF must not give an empty line: the reader has to know that the CR before it
    // already ended one.
    EXPECT_EQ(line, "next");
    // A mark that does not follow a line end is refused.
    EXPECT_FALSE(reader.MoveToMark(5));
}

TEST(LineReaderFiles, RefusesWhatIsNotARegularFile) {
    test::TTempDir dir;
    // A folder is refused by the constructor, before any read.
    EXPECT_THROW(TLineReader{dir.Path().string()}, EKarbuleError);
#ifdef _WIN32
    GTEST_SKIP() << "a FIFO is POSIX's (mkfifo)";
#else
    // Nothing writes to this FIFO, and an ordinary open for reading would wait for a writer, so
    // the refusal has to come without such a wait or the test would hang.
    const auto fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(TLineReader{fifo}, EKarbuleError);
#endif
}

} // namespace
} // namespace karbules
