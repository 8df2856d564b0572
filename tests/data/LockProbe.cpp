// Tries the lock of one file from another process, for the tests of locks
// between processes where no fork can make one (Windows):
//   lock_probe FILE    exit 0 when it got the lock, 1 when another holds it,
//                      2 when the file cannot be opened.
#include "os/Files.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::error_code error;
    const karbules::TFileHandle file = karbules::os::Open(argv[1], {}, error);
    if (!file) return 2;
    return karbules::os::Lock(file, karbules::os::TLockWait::No) ? 1 : 0;
}
