#include "store/AtomicFile.h"

#include "os/Durable.h"
#include "os/Files.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>

namespace karbules {

namespace {

constexpr std::size_t FlushThreshold = 1 << 20;
constexpr std::size_t DirectWriteBytes = 32 * 1024;
const std::string TempMark = ".karbules-";
// A named temporary file this old belongs to no running write, even if
// its process id has been reused since.
constexpr std::chrono::hours StaleAge{1};

std::string FolderOf(const std::string& path) {
    const auto parent = os::PathOf(path).parent_path();
    return parent.empty() ? std::string(".") : os::TextOf(parent);
}

std::string NameOf(const std::string& path) {
    return os::TextOf(os::PathOf(path).filename());
}

void SyncFolder(const std::string& folder) {
    (void)os::SyncFolder(folder);
}

std::string RandomSuffix() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 engine{std::random_device{}()};
    std::string suffix(6, 'x');
    for (char& c : suffix)
        c = letters[engine() % (sizeof letters - 1)];
    return suffix;
}

std::string TemporaryPath(const std::string& folder, const std::string& name) {
    return folder + "/." + name + TempMark + std::to_string(os::ProcessId()) + "-" + RandomSuffix();
}

// The process id in one of our temporary names, or 0.
std::uint64_t WriterOf(const std::string& fileName) {
    if (!TAtomicFileWriter::IsTemporaryName(fileName)) return 0;
    const auto mark = fileName.rfind(TempMark);
    return std::strtoull(fileName.c_str() + mark + TempMark.size(), nullptr, 10);
}

// Whether the folder changed since this process last looked through it:
// a batch of many files in one folder then reads the folder once, not once
// per file.
bool ChangedSinceLastLook(const std::string& folder) {
    struct TLook {
        std::uint64_t Device, Inode;
        std::int64_t ModifiedSec, ModifiedNsec;
        bool operator==(const TLook&) const = default;
    };
    static std::mutex mutex;
    static std::map<std::string, TLook> looks;
    std::error_code error;
    const TFileIdentity id = os::StatusOf(folder, error).Identity;
    if (error) return true;
    const TLook look{id.Device, id.Inode, id.ModifiedSec, id.ModifiedNsec};
    const std::lock_guard<std::mutex> guard(mutex);
    const auto found = looks.find(folder);
    const bool same = found != looks.end() && found->second == look;
    looks[folder] = look;
    return !same;
}

// The folders swept while a TSweepOncePerFolder lives.
struct TSweepScope {
    std::mutex Mutex;
    int Depth = 0;
    std::set<std::string> Swept;
};

TSweepScope& SweepScope() {
    static TSweepScope scope;
    return scope;
}

// False when the folder was swept already within a TSweepOncePerFolder.
bool FirstSweepInScope(const std::string& folder) {
    TSweepScope& scope = SweepScope();
    const std::lock_guard<std::mutex> guard(scope.Mutex);
    return scope.Depth == 0 || scope.Swept.insert(folder).second;
}

// Removes our own temporary files that a killed write left in the folder:
// those of processes that are gone, and any that are very old.
void RemoveStaleTemporaries(const std::string& folder) {
    if (!FirstSweepInScope(folder) || !ChangedSinceLastLook(folder)) return;
    std::vector<std::string> names;
    if (os::ListFolder(folder, names)) return;
    const auto now = std::chrono::system_clock::now();
    for (const auto& name : names) {
        const std::uint64_t writer = WriterOf(name);
        if (writer == 0) continue;
        const std::string path = folder + "/" + name;
        std::error_code error;
        const TFileStatus status = os::LinkStatusOf(path, error);
        if (error || !status.IsRegular() || status.Owner != TFileOwner::Mine) continue;
        const auto modified = std::chrono::system_clock::from_time_t(
            static_cast<std::time_t>(status.Identity.ModifiedSec));
        if (writer != os::ProcessId() && (!os::ProcessLives(writer) || now - modified > StaleAge))
            (void)os::RemoveFile(path);
    }
}

// The old content back in place after a failed write: none, or the reason
// it could not be.
std::error_code RestoreInPlace(const TFileHandle& file, const std::string& old) {
    if (const auto error = os::WriteAllAt(file, old.data(), old.size(), 0)) return error;
    if (const auto error = os::Truncate(file, old.size())) return error;
    (void)os::Sync(file);
    return {};
}

} // namespace

bool TAtomicFileWriter::IsTemporaryName(const std::string& fileName) {
    const auto mark = fileName.rfind(TempMark);
    if (fileName.empty() || fileName[0] != '.' || mark == std::string::npos) return false;
    const std::string tail = fileName.substr(mark + TempMark.size());
    const auto dash = tail.find('-');
    return dash != std::string::npos && dash > 0 && tail.size() == dash + 7 &&
           tail.find_first_not_of("0123456789") == dash;
}

TAtomicFileWriter::TAtomicFileWriter(std::string path, std::string failureText)
    : FPath(std::move(path)), FFailureText(std::move(failureText)) {
    FTarget = ResolveFileLinks(FPath, FFailureText);
    FFolder = FolderOf(FTarget);

    std::error_code error;
    const TFileStatus existing = os::LinkStatusOf(FTarget, error);
    FExists = !error;
    if (FExists) {
        if (!existing.IsRegular()) Fail(N_("not a regular file"));
        // Root too: what it writes there would be the other user's to read.
        CheckOwnFileInOpenFolder(FPath, FTarget, existing, FFailureText);
        // A read-only file stays read-only for us too, as it would for a direct write.
        if (!os::May(FTarget, os::TMay::Write, error)) Fail(error);
    }

    RemoveStaleTemporaries(FFolder);
    const std::uint32_t permissions = FExists ? existing.Permissions : os::NewFilePermissions();
    error = OpenTemporary(permissions);
    if (error && FExists &&
        (error == std::errc::permission_denied || error == std::errc::operation_not_permitted)) {
        // A writable file in a folder we may not write to: only writing it
        // in place is possible, as a direct write would do; it keeps its owner.
        OpenInPlace();
        return;
    }
    if (error) Fail(error);
    const bool root = os::UserIsRoot();
    if (FExists && !root && existing.Owner != TFileOwner::Mine)
        Fail(N_("the file belongs to another user; replacing it would take it from them"));
    // Some file systems refuse modes (FAT); the file is then as they make it.
    (void)os::SetPermissions(FFd, permissions);
    // Root replacing a user's file: a copy left as root's would take it from them.
    // Where files have no owner to give (Windows: the copy takes the
    // folder's inherited rights, as the old file had), nothing is taken.
    if (FExists && root) {
        const auto refused = os::SetOwner(FFd, existing);
        if (refused && refused != std::errc::operation_not_supported) Fail(refused);
    }
}

std::error_code TAtomicFileWriter::OpenTemporary(std::uint32_t permissions) {
    std::error_code error;
    FFd = os::OpenNamelessTemporary(FFolder, permissions, error);
    if (FFd) {
        FNameless = true;
        return {};
    }
    // Older kernels and some file systems have no nameless files.
    if (error != std::errc::operation_not_supported && error != std::errc::is_a_directory &&
        error != std::errc::invalid_argument)
        return error;
    os::TOpen named;
    named.Access = os::TAccess::Write;
    named.Create = os::TCreate::New;
    named.NoWait = false;
    named.Permissions = permissions;
    for (int attempt = 0; attempt < 100 && !FFd; ++attempt) {
        FTempPath = TemporaryPath(FFolder, NameOf(FTarget));
        FFd = os::Open(FTempPath, named, error);
        if (!FFd && error != std::errc::file_exists) break;
    }
    if (!FFd) FTempPath.clear();
    return error;
}

void TAtomicFileWriter::OpenInPlace() {
    // Not truncated yet: the old content stays until the new one is written.
    FFd = OpenFileForWriting(FPath, TWriteOpen::InPlace, FFailureText).File;
    FInPlace = true;
}

TAtomicFileWriter::~TAtomicFileWriter() {
    FFd.Reset();
    if (!FTempPath.empty()) (void)os::RemoveFile(FTempPath);
}

void TAtomicFileWriter::Fail(const std::error_code& error) {
    RaiseFileError(FFailureText, FPath, error);
}

void TAtomicFileWriter::Fail(const std::string& reason) {
    throw EKarbuleError(FileErrorText(FFailureText, FPath, TranslateCore(reason.c_str())));
}

void TAtomicFileWriter::Write(std::string_view bytes) {
    // In place, nothing is written before the whole is known and reserved.
    if (FInPlace) {
        FBuffer.append(bytes);
        return;
    }
    // Large pieces go straight to the file, without a copy.
    if (FBuffer.empty() && bytes.size() >= DirectWriteBytes) {
        WriteOut(bytes);
        return;
    }
    FBuffer.append(bytes);
    if (FBuffer.size() >= FlushThreshold) FlushBuffer();
}

void TAtomicFileWriter::WriteOut(std::string_view bytes) {
    if (const auto error = os::WriteAll(FFd, bytes.data(), bytes.size())) Fail(error);
}

void TAtomicFileWriter::FlushBuffer() {
    WriteOut(FBuffer);
    FBuffer.clear();
}

void TAtomicFileWriter::StartWriteback() {
    FlushBuffer();
    // Only a hint to begin writing; the sync that follows is the guarantee.
    os::StartWriteBack(FFd);
}

void TAtomicFileWriter::CommitInPlace() {
    std::error_code error;
    const TFileStatus status = os::StatusOf(FFd, error);
    if (error) Fail(error);
    const auto oldSize = static_cast<std::size_t>(status.Identity.Size);
    std::string old(oldSize, '\0');
    std::size_t done = 0;
    if (oldSize > 0 && (error = os::ReadAt(FFd, old.data(), oldSize, 0, done))) Fail(error);
    // The file shrank between the two looks.
    if (done != oldSize) Fail(std::make_error_code(std::errc::io_error));

    // Reserving first means a full disk fails here, before a byte changed.
    if (!FBuffer.empty()) {
        const std::error_code reserved = os::Reserve(FFd, FBuffer.size());
        if (reserved && reserved != std::errc::operation_not_supported) {
            // What was reserved goes again; if it cannot, that is the news.
            if ((error = os::Truncate(FFd, oldSize))) Fail(error);
            Fail(reserved);
        }
    }
    if ((error = os::WriteAllAt(FFd, FBuffer.data(), FBuffer.size(), 0)) ||
        (error = os::Truncate(FFd, FBuffer.size())) || (error = os::Sync(FFd))) {
        // Put the old content back, so that the failure reported is the
        // whole story; when that fails too, the file is no longer as it was
        // and the reason reported is the one that left it so.
        if (const auto restored = RestoreInPlace(FFd, old)) error = restored;
        Fail(error);
    }
    if (FNoteCommitted) {
        FCommitted = os::StatusOf(FFd, error);
        if (error) FCommitted = {};
    }
    if (const auto closed = FFd.Close()) Fail(closed);
}

void TAtomicFileWriter::GiveName() {
    // Straight to the target when there is none yet: nothing that appeared
    // there meanwhile, file or link, is ever followed or replaced.
    if (!FExists && !os::LinkNameless(FFd, FTarget)) return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTempPath = TemporaryPath(FFolder, NameOf(FTarget));
        const std::error_code error = os::LinkNameless(FFd, FTempPath);
        if (!error) break;
        FTempPath.clear();
        if (error != std::errc::file_exists) Fail(error);
    }
    if (FTempPath.empty()) Fail(std::make_error_code(std::errc::file_exists));
    if (const auto error = os::Rename(FTempPath, FTarget)) Fail(error);
    FTempPath.clear();
}

// The name's status after the rename, which may itself change the file's
// times; kept only while the name still leads to the file written.
void TAtomicFileWriter::NoteInPlace(const TFileStatus& held) {
    if (!FNoteCommitted) return;
    std::error_code error;
    const TFileStatus named = os::StatusOf(FTarget, error);
    const bool same = !error && named.Identity.Device == held.Identity.Device &&
                      named.Identity.Inode == held.Identity.Inode;
    FCommitted = same ? named : TFileStatus{};
}

void TAtomicFileWriter::Publish() {
    TFileStatus held;
    if (FNoteCommitted) {
        std::error_code error;
        held = os::StatusOf(FFd, error);
        if (error) held = {};
    }
    if (FNameless) {
        GiveName();
        if (const auto closed = FFd.Close()) Fail(closed);
        NoteInPlace(held);
        return;
    }
    if (const auto closed = FFd.Close()) Fail(closed);
    if (const auto renamed = os::Rename(FTempPath, FTarget)) Fail(renamed);
    FTempPath.clear();
    NoteInPlace(held);
}

void TAtomicFileWriter::Commit(TFolderSync folderSync) {
    if (FInPlace) {
        CommitInPlace();
        return;
    }
    StartWriteback();
    if (const auto error = os::Sync(FFd)) Fail(error);
    Publish();
    if (folderSync == TFolderSync::Yes) SyncFolder(FFolder);
}

void TAtomicFileWriter::CommitAll(const std::vector<TAtomicFileWriter*>& writers) {
    // A file written in place is whole, or has its old content back, before
    // any other file of the batch is renamed.
    for (auto* writer : writers) {
        if (writer->FInPlace)
            writer->CommitInPlace();
        else
            writer->StartWriteback();
    }
    // One sync of each file system takes the whole batch to the disk with one
    // journal commit, where a sync per file would wait for one each.
    std::set<std::uint64_t> synced;
    for (auto* writer : writers) {
        if (writer->FInPlace) continue;
        std::error_code error;
        const TFileStatus status = os::StatusOf(writer->FFd, error);
        if (error) writer->Fail(error);
        if (!synced.insert(status.Identity.Device).second) continue;
        error = os::SyncFileSystemOf(writer->FFd);
        // A system that cannot sync a whole file system (Windows): each file
        // on its own, and the next file of that one is synced again.
        if (error == std::errc::operation_not_supported) {
            synced.erase(status.Identity.Device);
            error = os::Sync(writer->FFd);
        }
        if (error) writer->Fail(error);
    }
    std::set<std::string> folders;
    for (auto* writer : writers) {
        if (writer->FInPlace) continue;
        writer->Publish();
        folders.insert(writer->FFolder);
    }
    for (const auto& folder : folders)
        SyncFolder(folder);
}

TSweepOncePerFolder::TSweepOncePerFolder() {
    TSweepScope& scope = SweepScope();
    const std::lock_guard<std::mutex> guard(scope.Mutex);
    ++scope.Depth;
}

TSweepOncePerFolder::~TSweepOncePerFolder() {
    TSweepScope& scope = SweepScope();
    const std::lock_guard<std::mutex> guard(scope.Mutex);
    if (--scope.Depth == 0) scope.Swept.clear();
}

void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         const std::string& failureText, TFolderSync folderSync) {
    TAtomicFileWriter writer(path, failureText);
    writer.Write(bytes);
    writer.Commit(folderSync);
}

} // namespace karbules
