#include "os/SafeFile.h"

#include "os/Files.h"
#include "os/Paths.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <cstring>
#include <filesystem>

namespace karbules {

namespace {

[[noreturn]] void Raise(const std::string& what, const std::string& path, const std::string& why) {
    throw EKarbuleError(FileErrorText(what, path, TranslateCore(why.c_str())));
}

std::string ParentOf(const std::string& path) {
    const auto parent = os::PathOf(path).parent_path();
    return parent.empty() ? std::string(".") : os::TextOf(parent);
}

// Whether someone besides the user (and root) may add or replace entries
// in the folder: its group or everyone, or its owner when that is another
// user. A folder an attacker owns is theirs to fill with links, whatever
// its mode says.
bool OpenToOthers(const TFileStatus& folder) {
    return OthersMayWriteIn(folder) || folder.Owner == TFileOwner::Another;
}

// The one rule for every link a reader or writer meets: in a folder open
// to others, only the user's own link is followed, or in a sticky folder of
// root's a link of root's (the kernel's fs.protected_symlinks, checked here
// too because that setting may be off). A link of the folder's owner is
// refused like any other: the owner may be the one who planted it.
bool MayFollow(const std::string& link, const TFileStatus& linkStatus) {
    if (linkStatus.Owner == TFileOwner::Mine) return true;
    std::error_code error;
    const TFileStatus folder = os::StatusOf(ParentOf(link), error);
    // A folder that cannot be looked at is taken for an open one.
    if (error || !folder.Exists()) return false;
    if (!OpenToOthers(folder)) return true;
    return folder.Sticky && linkStatus.Owner == TFileOwner::Root &&
           folder.Owner == TFileOwner::Root;
}

} // namespace

void CheckPathText(const std::string& path, const std::string& what) {
    if (path.find('\0') != std::string::npos)
        Raise(what, QuoteStart(path), N_("the name holds a byte 0x00"));
    if (path.empty()) Raise(what, "\"\"", N_("an empty name names no file"));
}

std::string ResolveFileLinks(const std::string& path, const std::string& what) {
    CheckPathText(path, what);
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        const TFileStatus status = os::LinkStatusOf(current, error);
        if (error || !status.IsLink()) return current;
        if (!MayFollow(current, status))
            Raise(what, path,
                  N_("it is a link another user placed in a shared folder; it is not followed"));
        std::string target;
        if (os::ReadLink(current, target)) return current;
        const std::filesystem::path to = os::PathOf(target);
        current = to.is_absolute()
                      ? target
                      : os::TextOf((os::PathOf(ParentOf(current)) / to).lexically_normal());
    }
    Raise(what, path, std::make_error_code(std::errc::too_many_symbolic_link_levels).message());
}

namespace {

[[noreturn]] void RaiseNotRegular(const std::string& what, const std::string& path,
                                  const TFileStatus& status) {
    Raise(what, path, status.IsFolder() ? N_("it is a folder") : N_("not a regular file"));
}

TFileHandle OpenRegular(const std::string& path) {
    const std::string what = N_("Cannot open file");
    const std::string target = ResolveFileLinks(path, what);
    // Not waiting for a writer is what makes a FIFO safe to open at all.
    std::error_code error;
    TFileHandle file = os::Open(target, os::TOpen{}, error);
    if (error) RaiseCannotOpen(path, error);
    const TFileStatus status = os::StatusOf(file, error);
    if (error) RaiseCannotOpen(path, error);
    if (!status.IsRegular()) RaiseNotRegular(what, path, status);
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

bool OthersMayWriteIn(const TFileStatus& folder) {
    return folder.OthersMayWrite;
}

void CheckOwnFileInOpenFolder(const std::string& path, const std::string& target,
                              const TFileStatus& file, const std::string& what) {
    if (file.Owner == TFileOwner::Mine) return;
    std::error_code error;
    const TFileStatus folder = os::StatusOf(ParentOf(target), error);
    // A folder that cannot be looked at is taken for an open one.
    if (!error && folder.Exists() && !OthersMayWriteIn(folder)) return;
    Raise(what, path,
          N_("the file belongs to another user and lies in a folder others may write to; "
             "it is not written to"));
}

TWritableFile OpenFileForWriting(const std::string& path, TWriteOpen how, const std::string& what) {
    TWritableFile opened;
    opened.Target = ResolveFileLinks(path, what);
    os::TOpen open;
    open.Access = how == TWriteOpen::InPlace ? os::TAccess::ReadWrite : os::TAccess::Write;
    open.Append = how != TWriteOpen::InPlace;
    open.Permissions = 0666;
    std::error_code error;
    // Made only where nothing stands; tried again when one appears or goes
    // between the two opens.
    for (int attempt = 0; attempt < 3 && !opened.File; ++attempt) {
        open.Create = os::TCreate::No;
        opened.File = os::Open(opened.Target, open, error);
        if (opened.File) break;
        if (error == std::errc::no_such_device_or_address) // a FIFO nobody reads
            Raise(what, path, N_("not a regular file"));
        if (error != std::errc::no_such_file_or_directory || how != TWriteOpen::AppendOrCreate)
            RaiseFileError(what, path, error);
        open.Create = os::TCreate::New;
        opened.File = os::Open(opened.Target, open, error);
        opened.Created = static_cast<bool>(opened.File);
        if (!opened.File && error != std::errc::file_exists) RaiseFileError(what, path, error);
    }
    if (!opened.File) RaiseFileError(what, path, std::make_error_code(std::errc::file_exists));
    opened.Status = os::StatusOf(opened.File, error);
    if (error) RaiseFileError(what, path, error);
    if (!opened.Status.IsRegular()) RaiseNotRegular(what, path, opened.Status);
    CheckOwnFileInOpenFolder(path, opened.Target, opened.Status, what);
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
