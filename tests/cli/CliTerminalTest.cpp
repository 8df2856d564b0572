// What karbules-cli prints of a karbule: decoded for a UTF-8 locale (a line
// that is no UTF-8 is Windows-1252), raw bytes otherwise or with --raw, and
// control characters made harmless when a terminal shows them.
#include "CliFixture.h"
#include "GeneratedLocales.h"

#include <cerrno>
#include <cstring>
#include <pty.h>
#include <termios.h>

namespace karbules::test {
namespace {

// Quotation marks, ellipsis, euro sign and dash as Windows writes them.
const std::string Windows1252Line = "\x93Zitat\x85\x94 \x80 5 \x96 6";
const std::string Windows1252Text = "\xE2\x80\x9CZitat\xE2\x80\xA6\xE2\x80\x9D \xE2\x82\xAC 5 "
                                    "\xE2\x80\x93 6";
// Set the title, clear the screen, write the clipboard; a C1 CSI in UTF-8.
const std::string EscapeLine = "t\x1B]0;owned\x07 c\x1B[2J k\x1B]52;c;aGk=\x07\tend";
const std::string EscapeShown = "t^[]0;owned^G c^[[2J k^[]52;c;aGk=^G\tend";
const std::string C1Line = "csi \xC2\x9B"
                           "2J";

class CliTerminal : public Cli {
protected:
    // Each file holds one karbule twice, so that every pick shows it.
    void SetUp() override {
        Twice("w.txt", Windows1252Line + "\n");
        Twice("mixed.txt", "Gr\xC3\xB6\xC3\x9F"
                           "e\n\xC4"
                           "rger\n");
        Twice("esc.txt", EscapeLine + "\n" + C1Line + "\n");
    }

    void Twice(const std::string& name, const std::string& karbule) {
        WriteBytes(dir.File(name), karbule + "%\n" + karbule);
    }

    TRun RunIn(const std::string& lang, const std::string& arguments) {
        TLocaleScope scope({lang});
        return Run(arguments);
    }

    // Runs the command with standard output (and input and error) on a
    // pseudo-terminal in raw mode, so that what arrives is what was written.
    std::string RunInTerminal(const std::string& lang, const std::string& arguments) {
        TLocaleScope scope({lang});
        const std::string command = Command(arguments);
        termios raw{};
        cfmakeraw(&raw);
        int master = -1;
        const pid_t child = ::forkpty(&master, nullptr, &raw, nullptr);
        if (child < 0) {
            ADD_FAILURE() << "forkpty: " << std::strerror(errno);
            return {};
        }
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::string shown;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break; // EIO once the child has closed the terminal
            shown.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(master);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << arguments;
        return shown;
    }
};

TEST_F(CliTerminal, KarbulesAreDecodedForAUtf8Locale) {
    struct TRow {
        std::string lang;
        std::string arguments;
        std::string out;
    };
    const std::vector<TRow> table = {
        {"C.UTF-8", "next w.txt", Windows1252Text + "\n"},
        {"de_DE.UTF-8", "next w.txt", Windows1252Text + "\n"},
        // Each line on its own: UTF-8 stays, Latin-1 letters are the same in
        // Windows-1252.
        {"C.UTF-8", "next mixed.txt",
         "Gr\xC3\xB6\xC3\x9F"
         "e\n\xC3\x84rger\n"},
        {"C.UTF-8", "next -m Zitat w.txt", Windows1252Text + "\n%\n" + Windows1252Text + "\n%\n"},
        // The file's bytes: asked for, or for a terminal that is no UTF-8.
        {"C.UTF-8", "next --raw w.txt", Windows1252Line + "\n"},
        // Matched on its characters, printed as its bytes.
        {"C.UTF-8", "next --raw -m '\xE2\x82\xAC 5' w.txt",
         Windows1252Line + "\n%\n" + Windows1252Line + "\n%\n"},
        {"C.UTF-8", "--raw w.txt", Windows1252Line + "\n"},
        {"C", "next w.txt", Windows1252Line + "\n"},
        {"C", "next mixed.txt",
         "Gr\xC3\xB6\xC3\x9F"
         "e\n\xC4"
         "rger\n"},
    };
    for (const auto& row : table) {
        const TRun run = RunIn(row.lang, row.arguments);
        EXPECT_EQ(run.code, 0) << row.lang << ": " << row.arguments << ": " << run.err;
        EXPECT_EQ(run.out, row.out) << row.lang << ": " << row.arguments;
    }
}

TEST_F(CliTerminal, ControlsReachAPipeOrFileAsTheyAre) {
    for (const std::string lang : {"C.UTF-8", "C"}) {
        const TRun run = RunIn(lang, "next esc.txt");
        EXPECT_EQ(run.out, EscapeLine + "\n" + C1Line + "\n") << lang;
    }
}

TEST_F(CliTerminal, ControlsShowHarmlesslyOnATerminal) {
    struct TRow {
        std::string lang;
        std::string arguments;
        std::string shown;
    };
    const std::vector<TRow> table = {
        {"C.UTF-8", "next esc.txt", EscapeShown + "\n" + "csi ^[[2J\n"},
        {"C.UTF-8", "next --raw esc.txt", EscapeShown + "\n" + "csi ^[[2J\n"},
        {"C.UTF-8", "next -m owned esc.txt",
         EscapeShown + "\n" + "csi ^[[2J\n%\n" + EscapeShown + "\n" + "csi ^[[2J\n%\n"},
        // A single-byte terminal takes the bytes 0x80..0x9F for C1 controls.
        {"C", "next esc.txt", EscapeShown + "\n" + "csi \xC2^[[2J\n"},
        {"C", "next w.txt", "^[SZitat^[E^[T ^[@ 5 ^[V 6\n"},
        // Decoded, those bytes are characters, not controls.
        {"C.UTF-8", "next w.txt", Windows1252Text + "\n"},
    };
    for (const auto& row : table)
        EXPECT_EQ(RunInTerminal(row.lang, row.arguments + " 2>/dev/null"), row.shown)
            << row.lang << ": " << row.arguments;
}

// In a UTF-8 locale a pattern is UTF-8 text: "." is one character and -i
// folds every letter; elsewhere it is bytes, as grep's in the C locale.
TEST_F(CliTerminal, MatchingReadsCharactersInAUtf8Locale) {
    Twice("u.txt", "\xC3\x9C"
                   "bermut tut selten gut\n");
    Twice("g.txt", "Gr\xC3\xB6\xC3\x9F"
                   "e\n");
    Twice("w1252.txt", "\xDC"
                       "bermut tut selten gut\n");
    struct TRow {
        std::string lang;
        std::string arguments;
        int code;
    };
    const std::vector<TRow> table = {
        {"C.UTF-8",
         "-i -m '\xC3\xBC"
         "bermut' u.txt",
         0},
        {"de_DE.UTF-8",
         "-i -m '\xC3\xBC"
         "BERMUT' u.txt",
         0},
        {"C.UTF-8",
         "-m '\xC3\xBC"
         "bermut' u.txt",
         1},
        {"C.UTF-8",
         "-m 'Gr.\xC3\x9F"
         "e' g.txt",
         0},
        {"C.UTF-8", "-m '^Gr..e$' g.txt", 0},
        {"C",
         "-m 'Gr.\xC3\x9F"
         "e' g.txt",
         1},
        // A Windows-1252 line is matched as the characters it shows.
        {"C.UTF-8",
         "-i -m '\xC3\xBC"
         "bermut' w1252.txt",
         0},
    };
    for (const auto& row : table)
        EXPECT_EQ(RunIn(row.lang, "next " + row.arguments).code, row.code)
            << row.lang << ": " << row.arguments;
}

} // namespace
} // namespace karbules::test
