#include "KarbulesCli.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // A closed pipe is a write error we report, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);
    return karbules::RunCli({argv + 1, argv + argc}, std::cin, std::cout, std::cerr);
}
