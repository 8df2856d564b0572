/*
 * Makes the private folder when missing and accepts it only after checking what stands at the
 * path. InstanceFolder puts its name under the runtime folder and returns the path once
 * MakePrivateFolder lets it through. The checks run on a new folder and a found one alike, and a
 * wrong owner or mode is refused, not repaired.
 */
#include "app/InstanceFolder.h"

#include "os/UserFolders.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace karbules {

namespace {

// reason is translated.
[[noreturn]] void Refuse(const std::string& folder, const std::string& reason) {
    throw EKarbuleError(FormatText(TranslateCore("The folder %s %s; only a folder of the user's "
                                                 "own with mode 0700 keeps one window"),
                                   {folder, reason}));
}

std::string ModeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

} // namespace

void MakePrivateFolder(const std::string& folder) {
    // An error here can be dropped: without the parent, mkdir fails and its errno is reported.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        RaiseFileError(N_("Unable to create the folder"), folder, errno);
    // lstat: a link planted in the folder's place is refused, not followed.
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) RaiseFileError(N_("Unable to read"), folder, errno);
    if (!S_ISDIR(info.st_mode)) Refuse(folder, TranslateCore("is not a folder"));
    if (info.st_uid != ::geteuid())
        Refuse(folder, FormatText(TranslateCore("belongs to another user (uid %s)"),
                                  {std::to_string(info.st_uid)}));
    // Any bit for group or others refuses: 0750 & 077 leaves 050, while 0700 leaves 0.
    if ((info.st_mode & 077) != 0)
        Refuse(folder, FormatText(TranslateCore("is open to other users (mode %s)"),
                                  {ModeText(info.st_mode)}));
}

std::string InstanceFolder() {
    const std::string folder =
        (std::filesystem::path(RuntimeFolder()) / "karbules-instance").string();
    MakePrivateFolder(folder);
    return folder;
}

} // namespace karbules
