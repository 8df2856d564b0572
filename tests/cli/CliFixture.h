#pragma once

#include "TestFiles.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <wordexp.h>

#ifdef KARBULES_CLI_IN_PROCESS
#include "cli/KarbulesCli.h"
#endif

namespace karbules::test {

struct TRun {
    int code = -1;
    std::string out;
    std::string err;
};

// The words a shell would make of a command line, or nothing when it holds
// more than words (a redirection, a pipe, a substitution).
inline std::optional<std::vector<std::string>> ShellWords(const std::string& line) {
    wordexp_t words{};
    if (::wordexp(line.c_str(), &words, WRDE_NOCMD | WRDE_UNDEF) != 0) {
        ::wordfree(&words);
        return std::nullopt;
    }
    std::vector<std::string> result(words.we_wordv, words.we_wordv + words.we_wordc);
    ::wordfree(&words);
    return result;
}

// The character set the program would take from the environment's locale.
inline std::string EnvironmentCharset() {
    const locale_t locale = ::newlocale(LC_ALL_MASK, "", nullptr);
    if (locale == nullptr) return "ANSI_X3.4-1968";
    std::string charset = ::nl_langinfo_l(CODESET, locale);
    ::freelocale(locale);
    return charset;
}

// Runs karbules-cli in the test's folder with a settings file there and the
// collections folder in data/, feeding `input` on standard input. A program
// linked with the terminal's library runs the command in process, as the
// built program would (the same streams, folder and environment); the built
// program is started where only a process shows what is tested (exit codes
// of a dying process, streams that are files, terminals).
class Cli : public ::testing::Test {
protected:
    std::string Command(const std::string& arguments) const {
        return BareCommand("--settings s.ini " + arguments);
    }
    // Exactly these arguments: without --settings a command would use the
    // settings file beside the built program, so give one or ask only for
    // --help, --version or a wrong command line.
    std::string BareCommand(const std::string& arguments) const {
        return "cd '" + dir.Path().string() + "' && XDG_DATA_HOME='" + dir.File("data") +
               "' " KARBULES_CLI " " + arguments;
    }
    TRun Run(const std::string& arguments, const std::string& input = "") {
        return RunBare("--settings s.ini " + arguments, input);
    }
    TRun RunBare(const std::string& arguments, const std::string& input = "") {
#ifdef KARBULES_CLI_IN_PROCESS
        if (const auto words = ShellWords(arguments)) return RunInProcess(*words, input);
#endif
        return RunSpawned(arguments, input);
    }
    TRun RunSpawned(const std::string& arguments, const std::string& input = "") {
        WriteBytes(dir.File("stdin"), input);
        const int status =
            std::system((BareCommand(arguments) + " <stdin >stdout 2>stderr").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(dir.File("stdout")),
                ReadBytes(dir.File("stderr"))};
    }
#ifdef KARBULES_CLI_IN_PROCESS
    TRun RunInProcess(const std::vector<std::string>& args, const std::string& input) {
        const TEnvironment dataHome("XDG_DATA_HOME", dir.File("data"));
        const TWorkingFolder here(dir.Path().string());
        std::istringstream in(input);
        std::ostringstream out, err;
        const int code = RunCli(args, in, out, err, {false, EnvironmentCharset()});
        return {code, out.str(), err.str()};
    }
#endif
    TTempDir dir;
};

} // namespace karbules::test
