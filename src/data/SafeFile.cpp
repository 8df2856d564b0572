/*
 * Opens regular files for reading and follows links itself, so that each hop can be judged by the
 * owner of the link. OpenRegularFile checks the name, resolves the links, opens the target and
 * then asks the open descriptor what kind of file it is. An EKarbuleError raised on that path
 * leaves as ECannotOpen with its text kept. The functions at the end shorten foreign text for
 * messages.
 */
#include "SafeFile.h"

#include "KarbuleError.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace karbules {

namespace {

[[noreturn]] void Raise(const std::string& what, const std::string& path, const std::string& why) {
    throw EKarbuleError(what + " " + path + ": " + why);
}

// A bare file name has an empty parent, which stat would refuse; "." names the same folder.
std::string ParentOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The rule the kernel applies with fs.protected_symlinks, checked here too
// because that setting may be off.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
    const uid_t me = ::geteuid();
    if (linkStat.st_uid == me) return true;
    struct stat folder {};
    if (::stat(ParentOf(link).c_str(), &folder) != 0) return true;
    // Shared means sticky and writable by everyone, as /tmp usually is. There a link is followed
    // if it belongs to this user or to the folder's owner.
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == folder.st_uid;
}

} // namespace

// Returns 0 or the errno of the failed close, for callers that need the outcome; Reset ignores it.
int TFileHandle::Close() {
    if (FFd < 0) return 0;
    const int result = ::close(Take());
    return result == 0 ? 0 : errno;
}

void TFileHandle::Reset() {
    if (FFd >= 0) ::close(Take());
}

void CheckPathText(const std::string& path, const std::string& what) {
    // System calls take the name only up to the first 0x00, so they would see another name than
    // the one given here.
    if (path.find('\0') != std::string::npos)
        Raise(what, QuoteStart(path), "the name holds a byte 0x00");
    if (path.empty()) Raise(what, "\"\"", "an empty name names no file");
}

std::string ResolveFileLinks(const std::string& path, const std::string& what) {
    CheckPathText(path, what);
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A name that cannot be examined, such as a missing file, is returned as it is, and the
        // later open reports the reason.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        if (!MayFollow(current, st))
            Raise(what, path,
                  "it is a link another user placed in a shared folder; it is not followed");
        std::error_code error;
        const auto target = std::filesystem::read_symlink(current, error);
        if (error) return current;
        // A relative target counts from the link's own folder: "../c" in the link /a/b gives /c.
        current =
            target.is_absolute()
                ? target.string()
                : (std::filesystem::path(ParentOf(current)) / target).lexically_normal().string();
    }
    Raise(what, path, std::strerror(ELOOP));
}

namespace {

TFileHandle OpenRegular(const std::string& path) {
    const std::string what = "Cannot open file";
    // If the target becomes a link after this, O_NOFOLLOW makes the open fail instead of following
    // it.
    const std::string target = ResolveFileLinks(path, what);
    // Not waiting for a writer is what makes a FIFO safe to open at all.
    TFileHandle file(
        ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!file) RaiseCannotOpen(path, errno);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) RaiseCannotOpen(path, errno);
    if (!S_ISREG(st.st_mode))
        Raise(what, path, S_ISDIR(st.st_mode) ? "it is a folder" : "not a regular file");
    // Not blocking was needed for the open alone, so later reads get the ordinary mode back.
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
    return file;
}

} // namespace

TFileHandle OpenRegularFile(const std::string& path) {
    try {
        return OpenRegular(path);
    } catch (const EKarbuleError& error) {
        // Every refusal here, a bad name or link included, means the file
        // was not opened.
        throw ECannotOpen(error.what());
    }
}

std::string QuoteStart(std::string_view text) {
    if (text.size() <= MaxQuotedBytes) return std::string(text);
    return std::string(text.substr(0, MaxQuotedBytes)) + "...";
}

void RaiseLineTooLong(const std::string& path, unsigned long long lineNumber, std::size_t limit,
                      std::string_view start) {
    throw EKarbuleError("Cannot read file " + path + ": line " + std::to_string(lineNumber) +
                        " is longer than " + std::to_string(limit) + " bytes (it starts '" +
                        QuoteStart(start) + "')");
}

} // namespace karbules
