#include "Favorites.h"

#include "KarbuleError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace karbules {

namespace {

// Closes the descriptor however the append ends.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    ~TFileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    int Get() const { return fd_; }
    // Closing can report a failed write that the system had delayed.
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

} // namespace

void AppendToFavorites(const std::string& favoritesFile, const TStringList& lines) {
    const std::string entry = JoinLinesCrLf(lines) + "\r\n\r\n\r\n";
    TFileDescriptor file(
        ::open(favoritesFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (file.Get() < 0) RaiseCannotOpen(favoritesFile, errno);
    std::size_t done = 0;
    while (done < entry.size()) {
        const ssize_t n = ::write(file.Get(), entry.data() + done, entry.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseFileError("Cannot write file", favoritesFile, errno);
        done += static_cast<std::size_t>(n);
    }
    if (file.Release() != 0) RaiseFileError("Cannot write file", favoritesFile, errno);
}

bool HasTxtExtension(const std::string& path, TPathRule rule) {
    return AsciiLower(ExtractExt(path, rule)) == ".txt";
}

std::string DefaultFavoritesFile(const std::string& currentDirectory, TPathRule rule) {
    return JoinPath(currentDirectory, "Favorites.txt", rule);
}

std::string AppendedToFavoritesText(const std::string& favoritesFile) {
    return "Current karbule appended to " + favoritesFile;
}

std::string ShowingFavoritesText(const std::string& favoritesFile) {
    return "Showing favorites file (" + favoritesFile + ")";
}

} // namespace karbules
