#include "os/SafeFile.h"

#include "text/KarbuleError.h"
#include "text/Translate.h"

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
    throw EKarbuleError(FileErrorText(what, path, TranslateCore(why.c_str())));
}

std::string ParentOf(const std::string& path) {
    const auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Whether someone besides the user (and root) may add or replace entries
// in the folder: its group or everyone, or its owner when that is another
// user. A folder an attacker owns is theirs to fill with links, whatever
// its mode says.
bool OpenToOthers(const struct stat& folder, uid_t me) {
    return OthersMayWriteIn(folder) || (folder.st_uid != me && folder.st_uid != 0);
}

// The one rule for every link a reader or writer meets: in a folder open
// to others, only the user's own link is followed, or in a sticky folder of
// root's a link of root's (the kernel's fs.protected_symlinks, checked here
// too because that setting may be off). A link of the folder's owner is
// refused like any other: the owner may be the one who planted it.
bool MayFollow(const std::string& link, const struct stat& linkStat) {
    const uid_t me = ::geteuid();
    if (linkStat.st_uid == me) return true;
    struct stat folder {};
    // A folder that cannot be looked at is taken for an open one.
    if (::stat(ParentOf(link).c_str(), &folder) != 0) return false;
    if (!OpenToOthers(folder, me)) return true;
    const bool sticky = (folder.st_mode & S_ISVTX) != 0;
    return sticky && linkStat.st_uid == 0 && folder.st_uid == 0;
}

} // namespace

int TFileHandle::Close() {
    if (FFd < 0) return 0;
    const int result = ::close(Take());
    return result == 0 ? 0 : errno;
}

void TFileHandle::Reset() {
    if (FFd >= 0) ::close(Take());
}

void CheckPathText(const std::string& path, const std::string& what) {
    if (path.find('\0') != std::string::npos)
        Raise(what, QuoteStart(path), N_("the name holds a byte 0x00"));
    if (path.empty()) Raise(what, "\"\"", N_("an empty name names no file"));
}

std::string ResolveFileLinks(const std::string& path, const std::string& what) {
    CheckPathText(path, what);
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        if (!MayFollow(current, st))
            Raise(what, path,
                  N_("it is a link another user placed in a shared folder; it is not followed"));
        std::error_code error;
        const auto target = std::filesystem::read_symlink(current, error);
        if (error) return current;
        current =
            target.is_absolute()
                ? target.string()
                : (std::filesystem::path(ParentOf(current)) / target).lexically_normal().string();
    }
    Raise(what, path, std::strerror(ELOOP));
}

namespace {

TFileHandle OpenRegular(const std::string& path) {
    const std::string what = N_("Cannot open file");
    const std::string target = ResolveFileLinks(path, what);
    // Not waiting for a writer is what makes a FIFO safe to open at all.
    TFileHandle file(
        ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (!file) RaiseCannotOpen(path, errno);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) RaiseCannotOpen(path, errno);
    if (!S_ISREG(st.st_mode))
        Raise(what, path, S_ISDIR(st.st_mode) ? N_("it is a folder") : N_("not a regular file"));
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

bool OthersMayWriteIn(const struct stat& folder) {
    return (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

void CheckOwnFileInOpenFolder(const std::string& path, const std::string& target,
                              const struct stat& file, const std::string& what) {
    if (file.st_uid == ::geteuid()) return;
    struct stat folder {};
    // A folder that cannot be looked at is taken for an open one.
    if (::stat(ParentOf(target).c_str(), &folder) == 0 && !OthersMayWriteIn(folder)) return;
    Raise(what, path,
          N_("the file belongs to another user and lies in a folder others may write to; "
             "it is not written to"));
}

TWritableFile OpenFileForWriting(const std::string& path, TWriteOpen how, const std::string& what) {
    TWritableFile opened;
    opened.Target = ResolveFileLinks(path, what);
    const char* target = opened.Target.c_str();
    const int flags = (how == TWriteOpen::InPlace ? O_RDWR : O_WRONLY | O_APPEND) | O_NOFOLLOW |
                      O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // Made only where nothing stands; tried again when one appears or goes
    // between the two opens.
    for (int attempt = 0; attempt < 3 && !opened.File; ++attempt) {
        opened.File = TFileHandle(::open(target, flags));
        if (opened.File) break;
        if (errno == ENXIO) Raise(what, path, N_("not a regular file")); // a FIFO nobody reads
        if (errno != ENOENT || how != TWriteOpen::AppendOrCreate) RaiseFileError(what, path, errno);
        opened.File = TFileHandle(::open(target, flags | O_CREAT | O_EXCL, 0666));
        opened.Created = static_cast<bool>(opened.File);
        if (!opened.File && errno != EEXIST) RaiseFileError(what, path, errno);
    }
    if (!opened.File) RaiseFileError(what, path, EEXIST);
    if (::fstat(opened.File.Get(), &opened.Status) != 0) RaiseFileError(what, path, errno);
    if (!S_ISREG(opened.Status.st_mode))
        Raise(what, path,
              S_ISDIR(opened.Status.st_mode) ? N_("it is a folder") : N_("not a regular file"));
    CheckOwnFileInOpenFolder(path, opened.Target, opened.Status, what);
    const int status = ::fcntl(opened.File.Get(), F_GETFL);
    if (status >= 0) ::fcntl(opened.File.Get(), F_SETFL, status & ~O_NONBLOCK);
    return opened;
}

std::string QuoteStart(std::string_view text) {
    if (text.size() <= MaxQuotedBytes) return std::string(text);
    return std::string(text.substr(0, MaxQuotedBytes)) + "...";
}

void RaiseLineTooLong(const std::string& path, unsigned long long lineNumber, std::size_t limit,
                      std::string_view start) {
    throw EKarbuleError(
        FormatText(TranslateCore("Cannot read file %s: line %s is longer than %s bytes (it "
                                 "starts '%s')"),
                   {path, std::to_string(lineNumber), std::to_string(limit), QuoteStart(start)}));
}

} // namespace karbules
