#include "store/AppendRecord.h"

#include "os/ProcessEnd.h"
#include "os/SafeFile.h"
#include "os/posix/Native.h"
#include "session/SettingsLocation.h"
#include "store/AtomicFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace karbules {

namespace {

constexpr auto LockWait = std::chrono::seconds(5);
constexpr auto LockRetry = std::chrono::milliseconds(20);
// How many bytes on each side of the point to cut back to a note keeps:
// enough that a file written again since is told from the torn one.
constexpr std::size_t JointBytes = 64;
constexpr std::size_t MaxNoteBytes = 64 + 4 * JointBytes;

std::string NotePath(const struct stat& file) {
    return UserDataFolder() + "/.append-" + std::to_string(file.st_dev) + "-" +
           std::to_string(file.st_ino);
}

// What a note says: the lengths before and after, and the bytes the file
// ended in and those the append began with.
struct TNote {
    std::uint64_t Before = 0, After = 0;
    std::string Tail, Head;
};

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "x"; // never empty, so that it reads back as a word
    for (const unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

bool FromHex(const std::string& text, std::string& bytes) {
    if (text.empty() || text[0] != 'x' || text.size() % 2 == 0) return false;
    bytes.clear();
    for (std::size_t i = 1; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        if (pair.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
        bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    }
    return true;
}

// False when there is none or it is damaged, or it is a note of an older
// kind that holds the lengths only: a file it stands for cannot be checked.
bool ReadNote(const std::string& path, TNote& note) {
    const TFileHandle file =
        os::posix::Adopt(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file) return false;
    std::string text(MaxNoteBytes, '\0');
    const ssize_t n = ::read(os::posix::Descriptor(file), text.data(), text.size());
    if (n <= 0) return false;
    text.resize(static_cast<std::size_t>(n));
    std::istringstream in(text);
    std::string tail, head;
    if (!(in >> note.Before >> note.After >> tail >> head)) return false;
    return FromHex(tail, note.Tail) && FromHex(head, note.Head) && note.Tail.size() <= JointBytes &&
           note.Head.size() <= JointBytes;
}

// The file's bytes from `at`, up to `count`; empty when it cannot be read.
std::string ReadAt(int fd, std::uint64_t at, std::size_t count) {
    // The append's handle may be write-only: read through a handle of its own.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const TFileHandle reader =
        os::posix::Adopt(::open(self.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    std::string bytes(count, '\0');
    if (!reader) return {};
    const ssize_t n =
        ::pread(os::posix::Descriptor(reader), bytes.data(), count, static_cast<off_t>(at));
    bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return bytes;
}

// Whether the file is still as the append that died left it: its length
// between the two, the old end and the start of the append where they were.
bool TornAsNoted(int fd, const struct stat& file, const TNote& note) {
    const auto size = static_cast<std::uint64_t>(file.st_size);
    if (size <= note.Before || size >= note.After || note.Tail.size() > note.Before) return false;
    const std::size_t head = std::min<std::uint64_t>(note.Head.size(), size - note.Before);
    const std::size_t joint = note.Tail.size() + head;
    const std::string bytes = ReadAt(fd, note.Before - note.Tail.size(), joint);
    return bytes.size() == joint && bytes == note.Tail + note.Head.substr(0, head);
}

} // namespace

void TAppendRecord::Lock(int fd, const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + LockWait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) return; // no locks here: go on unguarded
        if (std::chrono::steady_clock::now() >= until || LockWaitsMustEnd())
            throw EKarbuleError(FileErrorText(N_("Cannot write file"), path,
                                              TranslateCore("it is in use by another program")));
        std::this_thread::sleep_for(LockRetry);
    }
}

void TAppendRecord::RollBack(int fd, struct stat& file) {
    const std::string notePath = NotePath(file);
    TNote note;
    // Only what the append wrote is its own to cut: a whole entry stays,
    // and so does a file changed since.
    if (ReadNote(notePath, note) && TornAsNoted(fd, file, note)) {
        // Not cut back: the note stays for the next one to try again.
        if (::ftruncate(fd, static_cast<off_t>(note.Before)) != 0) return;
        (void)::fsync(fd);
        file.st_size = static_cast<off_t>(note.Before);
    }
    ::unlink(notePath.c_str());
}

bool TAppendRecord::Pending(const struct stat& file) {
    struct stat note {};
    return ::lstat(NotePath(file).c_str(), &note) == 0;
}

TAppendRecord::TAppendRecord(int fd, const struct stat& file, std::string_view entry) {
    const auto before = static_cast<std::uint64_t>(file.st_size);
    const std::size_t tail = std::min<std::uint64_t>(before, JointBytes);
    const std::string text = std::to_string(before) + " " + std::to_string(before + entry.size()) +
                             " " + Hex(ReadAt(fd, before - tail, tail)) + " " +
                             Hex(entry.substr(0, JointBytes)) + "\n";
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
