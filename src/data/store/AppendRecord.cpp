#include "store/AppendRecord.h"

#include "os/SafeFile.h"
#include "os/posix/Native.h"
#include "session/SettingsLocation.h"
#include "store/AtomicFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace karbules {

namespace {

constexpr auto LockWait = std::chrono::seconds(5);
constexpr auto LockRetry = std::chrono::milliseconds(20);

std::string NotePath(const struct stat& file) {
    return UserDataFolder() + "/.append-" + std::to_string(file.st_dev) + "-" +
           std::to_string(file.st_ino);
}

// The two lengths of a note, or false when there is none or it is damaged.
bool ReadNote(const std::string& path, std::uint64_t& before, std::uint64_t& after) {
    const TFileHandle note =
        os::posix::Adopt(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!note) return false;
    char text[64] = {};
    const ssize_t n = ::read(os::posix::Descriptor(note), text, sizeof text - 1);
    if (n <= 0) return false;
    unsigned long long first = 0;
    unsigned long long second = 0;
    if (std::sscanf(text, "%llu %llu\n", &first, &second) != 2) return false;
    before = first;
    after = second;
    return true;
}

} // namespace

void TAppendRecord::Lock(int fd, const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + LockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return; // no locks here: go on unguarded
        if (std::chrono::steady_clock::now() >= until)
            throw EKarbuleError(FileErrorText(N_("Cannot write file"), path,
                                              TranslateCore("it is in use by another program")));
        std::this_thread::sleep_for(LockRetry);
    }
}

void TAppendRecord::RollBack(int fd, struct stat& file) {
    const std::string note = NotePath(file);
    std::uint64_t before = 0;
    std::uint64_t after = 0;
    if (ReadNote(note, before, after)) {
        const auto size = static_cast<std::uint64_t>(file.st_size);
        // Only a length the append left halfway is its own: a whole entry
        // stays, and so does a file edited since.
        if (size > before && size < after && ::ftruncate(fd, static_cast<off_t>(before)) == 0) {
            (void)::fsync(fd);
            file.st_size = static_cast<off_t>(before);
        }
    }
    ::unlink(note.c_str());
}

bool TAppendRecord::Pending(const struct stat& file) {
    struct stat note {};
    return ::lstat(NotePath(file).c_str(), &note) == 0;
}

TAppendRecord::TAppendRecord(const struct stat& file, std::uint64_t bytes) {
    const auto before = static_cast<std::uint64_t>(file.st_size);
    const std::string text = std::to_string(before) + " " + std::to_string(before + bytes) + "\n";
    std::error_code ignored;
    std::filesystem::create_directories(UserDataFolder(), ignored);
    try {
        // On the disk before the first byte of the append is.
        WriteFileAtomically(NotePath(file), text, N_("Cannot write file"));
        FPath = NotePath(file);
    } catch (const EKarbuleError&) {
        // Nowhere to note it: the append still works, only unguarded.
    }
}

TAppendRecord::~TAppendRecord() {
    if (!FPath.empty()) ::unlink(FPath.c_str());
}

} // namespace karbules
