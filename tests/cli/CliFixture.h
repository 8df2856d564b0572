#pragma once

#include "TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace karbules::test {

struct TRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the built karbules-cli in the test's folder with a settings file
// there and the collections folder in data/, feeding `input` on standard
// input.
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
        WriteBytes(dir.File("stdin"), input);
        const int status =
            std::system((BareCommand(arguments) + " <stdin >stdout 2>stderr").c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(dir.File("stdout")),
                ReadBytes(dir.File("stderr"))};
    }
    TTempDir dir;
};

} // namespace karbules::test
