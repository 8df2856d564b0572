/*
 * Keeps an index in step with its karbule file by comparing file statuses and building it again
 * where needed. UsableIndex builds only when the index no longer fits; RebuildIndex skips that
 * comparison. Both write to the selected index if it may be replaced, else to the personal one,
 * and load the cache record after building, so path and record belong together.
 */
#include "pick/StaleIndex.h"

#include "os/Files.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "pick/Collections.h"
#include "pick/IndexFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <filesystem>

namespace karbules {

namespace {

bool StatusOf(const std::string& path, TFileStatus& status) {
    std::error_code error;
    status = os::StatusOf(path, error);
    return !error && status.Exists();
}

// Seconds decide and nanoseconds only break a tie: 10 s 5 ns is later than 10 s 3 ns, but 9 s 900
// ns is not later than 10 s. Equal times give false, so an index as old as its file still fits.
bool ModifiedLater(const TFileIdentity& a, const TFileIdentity& b) {
    return a.ModifiedSec != b.ModifiedSec ? a.ModifiedSec > b.ModifiedSec
                                          : a.ModifiedNsec > b.ModifiedNsec;
}

// A recorded identity must be equal, so a karbule file replaced by one with an older time is
// noticed too.
bool Fits(const TFileStatus& karbule, const TFileStatus& index, const TIndexOrigin& origin) {
    if (origin.Known) return origin.Karbule == TFileIdentity::Of(karbule);
    return !ModifiedLater(karbule.Identity, index.Identity);
}

// Whether the index may be replaced where it lies: its folder may be
// written, and the index is ours to replace (the writer refuses to take
// another user's file from them).
bool MayReplace(const std::string& indexFile, const TFileStatus& index) {
    const std::string folder = os::TextOf(os::PathOf(indexFile).parent_path());
    // A bare file name has an empty parent path, which means the current folder.
    if (!os::May(folder.empty() ? "." : folder, os::TMay::WriteInFolder)) return false;
    return os::May(indexFile, os::TMay::Write) &&
           (os::UserIsRoot() || index.Owner == TFileOwner::Mine);
}

void Rebuild(const std::string& karbuleFile, const std::string& indexFile) {
    if (CreateIndex(karbuleFile, indexFile).Separators > 0) return;
    throw EKarbuleError(FormatText(TranslateCore("The karbule file %s changed and holds "
                                                 "no karbule any more; its index %s "
                                                 "was left as it was"),
                                   {karbuleFile, indexFile}));
}

void MakeFolderOf(const std::string& file) {
    std::error_code error;
    const auto folder = os::PathOf(file).parent_path();
    std::filesystem::create_directories(folder, error);
    if (error) RaiseFileError(N_("Cannot create folder"), os::TextOf(folder), error.value());
}

} // namespace

std::string PersonalIndexFile(const std::string& karbuleFile) {
    return IndexFileName(CollectionLinkPath(CollectionsFolder(), karbuleFile));
}

TUsableIndex UsableIndex(const std::string& indexFile) {
    const std::string karbuleFile = RemoveExt(indexFile);
    // Loaded before any check, since Fits needs the recorded origin and the early return hands
    // this record out.
    TUsableIndex usable{indexFile, LoadPickCache(karbuleFile, indexFile)};
    TFileStatus karbule;
    TFileStatus index;
    // The order matters: each StatusOf fills the status that Fits then reads.
    if (IndexFileName(karbuleFile) != indexFile || !StatusOf(karbuleFile, karbule) ||
        !StatusOf(indexFile, index) || Fits(karbule, index, usable.Cache.Origin))
        return usable;
    if (!MayReplace(indexFile, index)) {
        usable.IndexFile = PersonalIndexFile(karbuleFile);
        usable.Cache = LoadPickCache(karbuleFile, usable.IndexFile);
        // The status of the personal index replaces that of the selected one here; if it fits,
        // nothing is written.
        if (StatusOf(usable.IndexFile, index) && Fits(karbule, index, usable.Cache.Origin))
            return usable;
        MakeFolderOf(usable.IndexFile);
    }
    Rebuild(karbuleFile, usable.IndexFile);
    // The record loaded earlier describes the index before the rebuild.
    usable.Cache = LoadPickCache(karbuleFile, usable.IndexFile);
    return usable;
}

std::optional<TUsableIndex> RebuildIndex(const std::string& indexFile) {
    const std::string karbuleFile = RemoveExt(indexFile);
    TFileStatus karbule;
    TFileStatus index;
    if (IndexFileName(karbuleFile) != indexFile || !StatusOf(karbuleFile, karbule)) return {};
    TUsableIndex usable{indexFile, {}};
    // A missing index has no owner to check, so it goes to the personal place without asking
    // MayReplace.
    if (!StatusOf(indexFile, index) || !MayReplace(indexFile, index)) {
        usable.IndexFile = PersonalIndexFile(karbuleFile);
        MakeFolderOf(usable.IndexFile);
    }
    Rebuild(karbuleFile, usable.IndexFile);
    usable.Cache = LoadPickCache(karbuleFile, usable.IndexFile);
    return usable;
}

} // namespace karbules
