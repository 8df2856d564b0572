// The search across karbule files as the window and the terminal use it:
// what it finds and where, what it tells as it goes, and how it stops.
#include "search/KarbuleSearch.h"

#include "TestFiles.h"
#include "search/LiteralFilter.h"
#include "text/KarbuleError.h"

#include <gtest/gtest.h>
#include <set>
#include <stop_token>

namespace karbules {
namespace {

using test::WriteBytes;

// The part of a match a table can spell out: the file's position in the list searched, the number
// of the karbule's first line counted from 1, and its lines. Offset and identity are left out, as
// they cannot be written down by hand.
struct TFound {
    std::size_t FileIndex;
    std::uint64_t FirstLine;
    TStringList Lines;
    bool operator==(const TFound&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TFound& found) {
    out << "{file " << found.FileIndex << ", line " << found.FirstLine << ":";
    for (const auto& line : found.Lines)
        out << " '" << line << "'";
    return out << "}";
}

// Each test gets a new object of this class and so its own empty folder. Both Search overloads
// expect a run to its end; tests that stop it or meet unreadable files call SearchKarbules
// themselves.
class KarbuleSearch : public ::testing::Test {
protected:
    // Everything the search finds, each match also read back through
    // ReadFoundKarbule, which must give the same lines.
    std::vector<TFound> Search(const std::vector<std::string>& files, const TSearchQuery& query) {
        const TKarbuleMatcher matcher(query);
        std::vector<TFound> found;
        // No receiver for file errors is set, so a file that cannot be searched throws and fails
        // the test.
        TSearchEvents events;
        // Reading back happens inside the callback, while the search is still running, so both
        // have the file in use at once.
        events.OnMatch = [&](const TSearchMatch& match) {
            EXPECT_EQ(ReadFoundKarbule(match.KarbuleFile, match.Identity, match.Offset),
                      match.Lines);
            found.push_back({match.FileIndex, match.FirstLine, match.Lines});
            // True asks for more; false would end the search and set Stopped.
            return true;
        };
        const TSearchOutcome outcome = SearchKarbules(files, matcher, events);
        // The outcome's own count must agree with the number of calls made.
        EXPECT_EQ(outcome.Matches, found.size());
        EXPECT_FALSE(outcome.Stopped);
        return found;
    }

    std::vector<TFound> Search(const std::vector<std::string>& files, const std::string& pattern,
                               bool ignoreCase = false) {
        return Search(files, TSearchQuery{pattern, ignoreCase});
    }

    // count numbered karbules of one line each, "karbule N", LF ends.
    std::string Numbered(const std::string& name, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += "karbule " + std::to_string(i) + "\n%\n";
        const std::string path = dir.File(name);
        WriteBytes(path, text);
        return path;
    }

    test::TTempDir dir;
};

TEST_F(KarbuleSearch, FindsEachMatchingKarbuleWithItsPlace) {
    // CR LF, lone CR and LF line ends; text before the first separator and
    // after the last one; an empty karbule; a ROT13 file searched decoded.
    const std::string q = dir.File("q.txt");
    WriteBytes(q, "Red sky\r\nat night\r\n%\r\nblue moon\r\n%\r\n%\r\n"
                  "red% herring\r%\rnothing\r%\r\rRED alert");
    const std::string r = dir.File("r-o");
    WriteBytes(r, "%\nerq guernq\n%\npnyz\n");
    struct TRow {
        std::string pattern;
        bool ignoreCase;
        std::vector<TFound> found;
    };
    // A pattern is tried on each line by itself, so "sky.at" does not reach from "Red sky" into
    // the next line. "^$" finds the real empty line on 11, but not the empty place between the
    // separators on 5 and 6, and "^%$" finds no separator, as these are not text.
    const std::vector<TRow> table = {
        {"red", false, {{0, 7, {"red% herring"}}, {1, 2, {"red thread"}}}},
        {"red",
         true,
         {{0, 1, {"Red sky", "at night"}},
          {0, 7, {"red% herring"}},
          {0, 11, {"", "RED alert"}},
          {1, 2, {"red thread"}}}},
        {"^at night$", false, {{0, 1, {"Red sky", "at night"}}}},
        {"^$", false, {{0, 11, {"", "RED alert"}}}},
        {"^%$", false, {}},
        {"sky.at", false, {}},
        {"moon|calm", false, {{0, 4, {"blue moon"}}, {1, 4, {"calm"}}}},
        {"[[:upper:]]+ ALERT", true, {{0, 11, {"", "RED alert"}}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.pattern + (row.ignoreCase ? " -i" : ""));
        EXPECT_EQ(Search({q, r}, row.pattern, row.ignoreCase), row.found);
    }
}

// Many karbules, so that matches fall in several batches and at their
// edges; with and without plain text the pattern must hold.
TEST_F(KarbuleSearch, FindsMatchesInEveryPartOfALargeFile) {
    const std::string file = Numbered("n.txt", 20000);
    // A set runs in rising order, which is the order in which the matches must arrive.
    const std::set<int> wanted = {0, 1, 4095, 4096, 9999, 12345, 19999};
    for (const std::string& pattern :
         {std::string("^karbule (0|1|4095|4096|9999|12345|19999)$"),
          std::string("^(karbule 0|karbule 1|karbule 4095|karbule 4096|karbule 9999|"
                      "karbule 12345|karbule 19999)$")}) {
        SCOPED_TRACE(pattern);
        const auto found = Search({file}, pattern);
        std::vector<TFound> expected;
        for (const int n : wanted)
            expected.push_back({0, std::uint64_t(2 * n + 1), {"karbule " + std::to_string(n)}});
        EXPECT_EQ(found, expected);
    }
}

TEST_F(KarbuleSearch, ReportsProgressUpToTheWholeSize) {
    // About 3.3 million bytes: each karbule takes 11 bytes and the digits of its number.
    const std::string a = Numbered("a.txt", 200000); // a few megabytes
    const std::string b = Numbered("b.txt", 10);
    const TKarbuleMatcher matcher(TSearchQuery{"nowhere"});
    std::vector<TSearchProgress> told;
    TSearchEvents events;
    // The pattern matches nothing, so what is told here cannot hang on matches being found.
    events.OnMatch = [](const TSearchMatch&) { return true; };
    events.OnProgress = [&](const TSearchProgress& progress) { told.push_back(progress); };
    SearchKarbules({a, b}, matcher, events);
    const std::uint64_t total = std::filesystem::file_size(a) + std::filesystem::file_size(b);
    ASSERT_GT(told.size(), 3u) << "a few megabytes are told in steps";
    // The total covers both files from the first call on, and the bytes done may stand still but
    // never fall, not even when the search goes from one file to the next.
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].TotalBytes, total);
        if (i > 0) {
            EXPECT_GE(told[i].DoneBytes, told[i - 1].DoneBytes);
        }
    }
    // The last report must reach the total exactly, or a progress display would stay short of its
    // end.
    EXPECT_EQ(told.back().DoneBytes, total);
}

TEST_F(KarbuleSearch, StopsWhenAskedOrWhenTheCallerHasEnough) {
    const std::string a = Numbered("a.txt", 50000);
    const std::string b = Numbered("b.txt", 10);
    const TKarbuleMatcher matcher(TSearchQuery{"^karbule"});
    // One row sets one way to stop. In the first, stopAfter has no part, as no match may be told
    // at all.
    struct TRow {
        const char* name;
        bool stopBefore;     // the stop asked before the search starts
        int stopAfter;       // matches after which the stop is asked
        bool callerDeclines; // OnMatch answers false instead
        std::uint64_t matches;
    };
    const std::vector<TRow> table = {
        {"stopped before", true, 0, false, 0},
        {"stopped at the third match", false, 3, false, 3},
        {"declined at the third match", false, 3, true, 3},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // A new source for each row, because a stop once requested cannot be taken back.
        std::stop_source stop;
        if (row.stopBefore) stop.request_stop();
        std::uint64_t seen = 0;
        TSearchEvents events;
        events.OnMatch = [&](const TSearchMatch&) {
            // With stopAfter at 3, the first two matches go on and the third reaches the lines
            // below.
            if (++seen < std::uint64_t(row.stopAfter)) return true;
            if (row.callerDeclines) return false;
            // True is still answered here, so only the token can end the search. No fourth match
            // may follow, even though 50010 karbules fit the pattern.
            stop.request_stop();
            return true;
        };
        const TSearchOutcome outcome = SearchKarbules({a, b}, matcher, events, stop.get_token());
        EXPECT_TRUE(outcome.Stopped);
        EXPECT_EQ(seen, row.matches);
        // The match that was declined, or at which the stop was asked, counts as found.
        EXPECT_EQ(outcome.Matches, row.matches);
    }
}

TEST_F(KarbuleSearch, AFileThatCannotBeSearchedIsToldAndTheRestSearched) {
    const std::string missing = dir.File("missing.txt");
    const std::string overlong = dir.File("long.txt");
    // The first line is one byte over the limit. The "hit" after it must not be found, since the
    // whole file is given up.
    WriteBytes(overlong, std::string(MaxLineBytes + 1, 'x') + "\n%\nhit\n");
    const std::string good = dir.File("good.txt");
    WriteBytes(good, "hit\n");
    const TKarbuleMatcher matcher(TSearchQuery{"hit"});

    std::vector<std::string> errors;
    std::vector<std::size_t> found;
    TSearchEvents events;
    events.OnMatch = [&](const TSearchMatch& match) {
        found.push_back(match.FileIndex);
        return true;
    };
    events.OnFileError = [&](const std::string& file, const std::string& reason) {
        errors.push_back(file + " | " + reason);
    };
    const TSearchOutcome outcome = SearchKarbules({missing, overlong, good}, matcher, events);
    EXPECT_EQ(outcome.FailedFiles, 2u);
    // The index is the place in the list as given, with the two failed files counted.
    EXPECT_EQ(found, (std::vector<std::size_t>{2}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Cannot open file " + missing), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find(overlong + ": line 1 is longer than"), std::string::npos) << errors[1];

    // Without a receiver for them, the first error ends the search.
    events.OnFileError = nullptr;
    // The good file comes first and is searched before the missing one ends the run by throwing.
    EXPECT_THROW(SearchKarbules({good, missing}, matcher, events), ECannotOpen);
}

TEST_F(KarbuleSearch, AKarbuleFoundIsNotShownFromAFileChangedSince) {
    const std::string file = Numbered("n.txt", 3);
    const TKarbuleMatcher matcher(TSearchQuery{"karbule 2"});
    // Empty until a match is told, so the check after the search can tell a missing match from one
    // at offset 0.
    std::optional<TFileIdentity> identity;
    std::uint64_t offset = 0;
    TSearchEvents events;
    events.OnMatch = [&](const TSearchMatch& match) {
        // Identity and offset are copied out for use after the search, as a caller would keep them
        // while showing a list of results.
        identity = match.Identity;
        offset = match.Offset;
        return true;
    };
    SearchKarbules({file}, matcher, events);
    ASSERT_TRUE(identity);
    EXPECT_EQ(ReadFoundKarbule(file, *identity, offset), TStringList{"karbule 2"});

    // The new content still has a karbule that the pattern fits, so the refusal must come from the
    // file having changed, not from a lost match. Its size changes too, from 36 bytes to 26.
    WriteBytes(file, "other\n%\nkarbule 2 moved\n%\n");
    try {
        ReadFoundKarbule(file, *identity, offset);
        ADD_FAILURE() << "read a karbule from a changed file";
    } catch (const EKarbuleError& e) {
        EXPECT_NE(std::string(e.what()).find(file + ": the file changed"), std::string::npos)
            << e.what();
    }
}

TEST_F(KarbuleSearch, ABadPatternSaysWhy) {
    try {
        TKarbuleMatcher matcher(TSearchQuery{"(unclosed"});
        ADD_FAILURE() << "took a bad pattern";
    } catch (const EBadPattern& e) {
        // The message names the pattern as typed and then the reason.
        EXPECT_NE(std::string(e.what()).find("'(unclosed' is no valid pattern: missing )"),
                  std::string::npos)
            << e.what();
    }
}

// Under UTF-8, ignoring case folds "k" to the Kelvin sign and "s" to the
// long s: the plain text looked for first must not pass over them.
TEST_F(KarbuleSearch, IgnoringCaseUnderUtf8FindsLettersThatFoldBeyondAscii) {
    const std::string file = dir.File("u.txt");
    // The literals are cut before "elvin" and "ea" because an "e" right after a hex escape would
    // be read as one more hex digit.
    WriteBytes(file, "\xE2\x84\xAA"
                     "elvin scale\n%\nlong \xC5\xBF"
                     "ea\n%\nnothing\n");
    struct TRow {
        const char* pattern;
        std::uint64_t line;
    };
    for (const TRow row : {TRow{"kelvin", 1}, TRow{"long sea", 3}}) {
        SCOPED_TRACE(row.pattern);
        const TSearchQuery query{row.pattern, true, TPatternEncoding::Utf8};
        const auto found = Search({file}, query);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].FirstLine, row.line);
        // An active filter would look for the ASCII letters first and drop the line before the
        // pattern saw it.
        EXPECT_FALSE(TLiteralFilter(query).Active());
    }
    // Letters that fold only within ASCII still use it.
    EXPECT_TRUE(TLiteralFilter(TSearchQuery{"alert", true, TPatternEncoding::Utf8}).Active());
    EXPECT_TRUE(TLiteralFilter(TSearchQuery{"kelvin", true}).Active());
}

// A line that is no valid UTF-8 is Windows-1252: a UTF-8 pattern matches the
// characters the window shows, and the match still gives the file's bytes.
TEST_F(KarbuleSearch, AUtf8PatternReadsAWindows1252LineAsItsCharacters) {
    const std::string file = dir.File("w.txt");
    const std::string umlaut = "\xDC"
                               "bermut tut selten gut";
    // In Windows-1252 these bytes are an opening quote, "Gr", o umlaut, sharp s, "e", a closing
    // quote, a space and the euro sign.
    const std::string quoted = "\x93"
                               "Gr\xF6\xDF"
                               "e\x94 \x80";
    WriteBytes(file, "first\n%\n" + umlaut + "\n%\nplain\n" + quoted + "\n");
    struct TRow {
        const char* pattern;
        bool ignoreCase;
        std::vector<TFound> found;
    };
    const std::vector<TRow> table = {
        {"\xC3\xBC"
         "bermut",
         true,
         {{0, 3, {umlaut}}}},
        {"^\xE2\x80\x9C"
         "Gr.\xC3\x9F"
         "e\xE2\x80\x9D \xE2\x82\xAC$",
         false,
         {{0, 5, {"plain", quoted}}}},
        {"\xC3\xBC"
         "bermut",
         false,
         {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(Search({file}, TSearchQuery{row.pattern, row.ignoreCase, TPatternEncoding::Utf8}),
                  row.found);
    }
    // Read as bytes, the same pattern finds nothing there.
    EXPECT_TRUE(Search({file}, TSearchQuery{"\xC3\xBC"
                                            "bermut",
                                            true})
                    .empty());
}

} // namespace
} // namespace karbules
