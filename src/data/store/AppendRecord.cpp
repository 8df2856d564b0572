#include "store/AppendRecord.h"

#include "os/Files.h"
#include "os/Paths.h"
#include "os/ProcessEnd.h"
#include "os/SafeFile.h"
#include "session/SettingsLocation.h"
#include "store/AtomicFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace karbules {

namespace {

constexpr auto LockWait = std::chrono::seconds(5);
constexpr auto LockRetry = std::chrono::milliseconds(20);
// How many bytes on each side of the point to cut back to a note keeps:
// enough that a file written again since is told from the torn one.
constexpr std::size_t JointBytes = 64;
constexpr std::size_t MaxNoteBytes = 64 + 4 * JointBytes;

std::string NotePath(const TFileStatus& file) {
    return UserDataFolder() + "/.append-" + std::to_string(file.Identity.Device) + "-" +
           std::to_string(file.Identity.Inode);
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
    std::error_code error;
    const TFileHandle file = os::Open(path, os::TOpen{}, error);
    if (error) return false;
    std::string text(MaxNoteBytes, '\0');
    std::size_t done = 0;
    if (os::Read(file, text.data(), text.size(), done) || done == 0) return false;
    text.resize(done);
    std::istringstream in(text);
    std::string tail, head;
    if (!(in >> note.Before >> note.After >> tail >> head)) return false;
    return FromHex(tail, note.Tail) && FromHex(head, note.Head) && note.Tail.size() <= JointBytes &&
           note.Head.size() <= JointBytes;
}

// The file's bytes from `at`, up to `count`; empty when it cannot be read.
std::string ReadAt(const TFileHandle& file, std::uint64_t at, std::size_t count) {
    // The append's handle may be write-only: read through a handle of its own.
    std::error_code error;
    const TFileHandle reader = os::ReopenToRead(file, error);
    if (error) return {};
    std::string bytes(count, '\0');
    std::size_t done = 0;
    if (os::ReadAt(reader, bytes.data(), count, at, done)) done = 0;
    bytes.resize(done);
    return bytes;
}

// Whether the file is still as the append that died left it: its length
// between the two, the old end and the start of the append where they were.
bool TornAsNoted(const TFileHandle& file, const TFileStatus& status, const TNote& note) {
    const std::uint64_t size = status.Identity.Size;
    if (size <= note.Before || size >= note.After || note.Tail.size() > note.Before) return false;
    const std::size_t head = std::min<std::uint64_t>(note.Head.size(), size - note.Before);
    const std::size_t joint = note.Tail.size() + head;
    const std::string bytes = ReadAt(file, note.Before - note.Tail.size(), joint);
    return bytes.size() == joint && bytes == note.Tail + note.Head.substr(0, head);
}

} // namespace

void TAppendRecord::Lock(const TFileHandle& file, const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + LockWait;
    while (const std::error_code error = os::Lock(file, os::TLockWait::No)) {
        // No locks here: go on unguarded.
        if (error != std::errc::resource_unavailable_try_again && error != std::errc::interrupted)
            return;
        if (std::chrono::steady_clock::now() >= until || LockWaitsMustEnd())
            throw EKarbuleError(FileErrorText(N_("Cannot write file"), path,
                                              TranslateCore("it is in use by another program")));
        std::this_thread::sleep_for(LockRetry);
    }
}

void TAppendRecord::RollBack(const TFileHandle& file, TFileStatus& status) {
    const std::string notePath = NotePath(status);
    TNote note;
    // Only what the append wrote is its own to cut: a whole entry stays,
    // and so does a file changed since.
    if (ReadNote(notePath, note) && TornAsNoted(file, status, note)) {
        // Not cut back: the note stays for the next one to try again.
        if (os::Truncate(file, note.Before)) return;
        (void)os::Sync(file);
        status.Identity.Size = note.Before;
    }
    (void)os::RemoveFile(notePath);
}

bool TAppendRecord::Pending(const TFileStatus& file) {
    std::error_code error;
    (void)os::LinkStatusOf(NotePath(file), error);
    return !error;
}

TAppendRecord::TAppendRecord(const TFileHandle& file, const TFileStatus& status,
                             std::string_view entry) {
    const std::uint64_t before = status.Identity.Size;
    const std::size_t tail = std::min<std::uint64_t>(before, JointBytes);
    const std::string text = std::to_string(before) + " " + std::to_string(before + entry.size()) +
                             " " + Hex(ReadAt(file, before - tail, tail)) + " " +
                             Hex(entry.substr(0, JointBytes)) + "\n";
    std::error_code ignored;
    std::filesystem::create_directories(os::PathOf(UserDataFolder()), ignored);
    try {
        // On the disk before the first byte of the append is.
        WriteFileAtomically(NotePath(status), text, N_("Cannot write file"));
        FPath = NotePath(status);
    } catch (const EKarbuleError&) {
        // Nowhere to note it: the append still works, only unguarded.
    }
}

TAppendRecord::~TAppendRecord() {
    if (!FPath.empty()) (void)os::RemoveFile(FPath);
}

} // namespace karbules
