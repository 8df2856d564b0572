// Takes an exclusive lock on the file its argument names (made when
// missing, mode 0644), says "held" and keeps it until it is ended: a stand-in
// for another start of the program that holds the single-instance lock, and
// the one a test can stop with SIGSTOP or run as another user.
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int fd = ::open(argv[1], O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
