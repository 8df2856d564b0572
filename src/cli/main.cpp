#include "KarbulesCli.h"

#include <csignal>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    // A closed pipe is a write error we report, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    // -m may print many thousands of karbules: the streams keep buffers of
    // their own, and standard error, unless a person reads it, is written
    // in blocks rather than line by line.
    std::ios::sync_with_stdio(false);
    if (!::isatty(STDERR_FILENO)) {
        std::cerr.unsetf(std::ios::unitbuf);
        std::cerr.tie(nullptr);
    }
    return karbules::RunCli({argv + 1, argv + argc}, std::cin, std::cout, std::cerr);
}
