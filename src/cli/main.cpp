#include "KarbulesCli.h"

#include <iostream>

int main(int argc, char** argv) {
    return karbules::RunCli({argv + 1, argv + argc}, std::cin, std::cout, std::cerr);
}
