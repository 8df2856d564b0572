/* The floor of a pick that stores nothing: a bare C program that does only
 * what showing one karbule must, given where everything is. It reads one
 * line of the index at its offset, checks it is a number, reads the karbule
 * file at the karbule's offset and writes the lines up to the next "%" line
 * to standard output. No settings, no walk, no record: what a program that
 * picks through a table of offsets and stores nothing does.
 *   bench_bare_pick INDEX INDEX_OFFSET KARBULES KARBULE_OFFSET
 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void Die(const char* what) {
    perror(what);
    exit(1);
}

static ssize_t ReadAt(const char* path, char* buffer, size_t size, const char* offset) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) Die(path);
    const ssize_t n = pread(fd, buffer, size, (off_t)strtoll(offset, NULL, 10));
    if (n < 0) Die(path);
    close(fd);
    return n;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: bench_bare_pick INDEX INDEX_OFFSET KARBULES KARBULE_OFFSET\n");
        return 2;
    }
    char line[32];
    const ssize_t got = ReadAt(argv[1], line, sizeof line - 1, argv[2]);
    line[got] = '\0';
    if (got == 0 || line[0] < '0' || line[0] > '9') {
        fprintf(stderr, "bench_bare_pick: no number at that offset of %s\n", argv[1]);
        return 1;
    }
    static char text[64 * 1024];
    const ssize_t size = ReadAt(argv[3], text, sizeof text, argv[4]);
    /* The karbule ends where a line of "%" begins. */
    ssize_t end = 0;
    while (end < size) {
        if (text[end] == '%' && (end + 1 == size || text[end + 1] == '\r' || text[end + 1] == '\n'))
            break;
        const char* next = memchr(text + end, '\n', (size_t)(size - end));
        end = next ? next - text + 1 : size;
    }
    if (write(1, text, (size_t)end) != end) Die("standard output");
    return 0;
}
