// The floor of a durable replace: a bare process that replaces one file the
// way the program's atomic writer replaces an existing one, with the same
// system calls and no more: a nameless file in the target's folder, its mode,
// the bytes, the writeback hint and fsync, a name, the rename over the
// target, and the fsync of the folder.
//   bench_durable_replace TARGET [SOURCE]
// The new content is SOURCE's bytes (mapped, so that they need no read), or
// without SOURCE 1 KB of settings-like text.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Die(const std::string& what) {
    std::fprintf(stderr, "bench_durable_replace: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(1);
}

std::string OneKilobyte() {
    std::string text;
    for (int i = 0; text.size() < 1024; ++i)
        text += "Key" + std::to_string(i) + "=" + std::string(20, 'v') + "\r\n";
    text.resize(1024);
    return text;
}

struct TBytes {
    const char* Data = nullptr;
    std::size_t Size = 0;
};

TBytes MapFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) Die(path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) Die(path);
    const auto size = static_cast<std::size_t>(st.st_size);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED) Die(path);
    ::close(fd);
    return {static_cast<const char*>(map), size};
}

void WriteAll(int fd, TBytes bytes) {
    std::size_t done = 0;
    while (done < bytes.Size) {
        const ssize_t n = ::write(fd, bytes.Data + done, bytes.Size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Die("write");
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_durable_replace TARGET [SOURCE]\n");
        return 2;
    }
    const std::string target = argv[1];
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string small = argc > 2 ? std::string() : OneKilobyte();
    const TBytes bytes = argc > 2 ? MapFile(argv[2]) : TBytes{small.data(), small.size()};

    struct stat existing {};
    const mode_t mode = ::lstat(target.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644;
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0) Die(folder);
    (void)::fchmod(fd, mode);
    WriteAll(fd, bytes);
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::fsync(fd) != 0) Die("fsync");
    const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    const std::string temporary = folder + "/." + name + ".floor-" + std::to_string(::getpid());
    if (::linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0)
        Die(temporary);
    if (::rename(temporary.c_str(), target.c_str()) != 0) Die(target);
    if (::close(fd) != 0) Die("close");
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) Die(folder);
    if (::fsync(folderFd) != 0) Die("fsync " + folder);
    ::close(folderFd);
    return 0;
}
