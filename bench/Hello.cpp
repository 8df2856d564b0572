// The floor for a process start: the least C++ program that prints a line.
#include <iostream>

int main() {
    std::cout << "hello, world\n";
    return 0;
}
