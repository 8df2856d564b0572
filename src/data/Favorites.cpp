#include "Favorites.h"

#include "KarbuleError.h"
#include "SafeFile.h"
#include "SettingsLocation.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace karbules {

namespace {

const std::string OpenFailure = "Cannot open file";

[[noreturn]] void RaiseNotRegular(const std::string& path) {
    throw EKarbuleError(OpenFailure + " " + path + ": not a regular file");
}

// The file to append to, made when missing. The user's own links are
// followed; a new file is made only where no file or link stands, so that
// a link slipped in meanwhile is never followed; a FIFO or device is
// refused at once instead of waited on.
TFileHandle OpenForAppending(const std::string& path) {
    const std::string target = ResolveFileLinks(path, OpenFailure);
    for (int attempt = 0; attempt < 3; ++attempt) {
        TFileHandle file(::open(target.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK |
                                                    O_CLOEXEC | O_NOCTTY));
        if (file) {
            struct stat st {};
            if (::fstat(file.Get(), &st) != 0) RaiseCannotOpen(path, errno);
            if (!S_ISREG(st.st_mode)) RaiseNotRegular(path);
            const int flags = ::fcntl(file.Get(), F_GETFL);
            if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
            return file;
        }
        if (errno == ENXIO) RaiseNotRegular(path); // a FIFO nobody reads
        if (errno != ENOENT) RaiseCannotOpen(path, errno);
        file = TFileHandle(::open(
            target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file) return file;
        if (errno != EEXIST) RaiseCannotOpen(path, errno);
    }
    RaiseCannotOpen(path, EEXIST);
}

// The default file of an installed copy lies in a folder that no one else
// makes; a failure here shows as the file's own when it is opened.
void MakeOwnFolderOf(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path().lexically_normal();
    if (folder != fs::path(UserDataFolder()).lexically_normal()) return;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

} // namespace

void AppendToFavorites(const std::string& favoritesFile, const TStringList& lines) {
    const std::string entry = JoinLinesCrLf(lines) + "\r\n\r\n\r\n";
    MakeOwnFolderOf(favoritesFile);
    TFileHandle file = OpenForAppending(favoritesFile);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) RaiseCannotOpen(favoritesFile, errno);
    // A torn entry would spoil every later one: on failure cut back to the old end.
    const auto fail = [&](int error) {
        (void)::ftruncate(file.Get(), st.st_size);
        RaiseFileError("Cannot write file", favoritesFile, error);
    };
    std::size_t done = 0;
    while (done < entry.size()) {
        const ssize_t n = ::write(file.Get(), entry.data() + done, entry.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0 && errno != EINVAL) fail(errno);
    if (const int closed = file.Close(); closed != 0)
        RaiseFileError("Cannot write file", favoritesFile, closed);
}

bool HasTxtExtension(const std::string& path, TPathRule rule) {
    return AsciiLower(ExtractExt(path, rule)) == ".txt";
}

std::string FavoritesFileIn(const std::string& folder, TPathRule rule) {
    return JoinPath(folder, "Favorites.txt", rule);
}

std::string AppendedToFavoritesText(const std::string& favoritesFile) {
    return "Current karbule appended to " + favoritesFile;
}

std::string ShowingFavoritesText(const std::string& favoritesFile) {
    return "Showing favorites file (" + favoritesFile + ")";
}

} // namespace karbules
