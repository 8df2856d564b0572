#include "session/Favorites.h"

#include "os/SafeFile.h"
#include "session/SettingsLocation.h"
#include "store/AppendRecord.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace karbules {

namespace {

const std::string OpenFailure = N_("Cannot open file");
const std::string WriteFailure = N_("Cannot write file");
// An entry ends in three empty lines.
constexpr std::size_t EntryGap = 3;

// The default file of an installed copy lies in a folder that no one else
// makes; a failure here shows as the file's own when it is opened.
void MakeOwnFolderOf(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(path).parent_path().lexically_normal();
    if (folder != fs::path(UserDataFolder()).lexically_normal()) return;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

void WriteEntry(int fd, const std::string& entry, const std::string& path, off_t oldSize,
                TAppendRecord& record) {
    // A torn entry would spoil every later one: on failure cut back to the
    // old end, or leave that to the next opening when even that fails.
    const auto fail = [&](int error) {
        if (::ftruncate(fd, oldSize) != 0) record.Keep();
        RaiseFileError(WriteFailure, path, error);
    };
    std::size_t done = 0;
    while (done < entry.size()) {
        const ssize_t n = ::write(fd, entry.data() + done, entry.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 && errno != EINVAL) fail(errno);
}

// An append that a kill left halfway is undone before the file is read.
// Only worth the lock when a note says one may be; a file that cannot be
// written is read as it is.
void RollBackBeforeReading(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !TAppendRecord::Pending(st))
        return;
    try {
        TWritableFile file = OpenFileForWriting(path, TWriteOpen::Append, WriteFailure);
        TAppendRecord::Lock(file.File.Get(), path);
        TAppendRecord::RollBack(file.File.Get(), file.Status);
    } catch (const EKarbuleError&) {
    }
}

bool ReadAt(int fd, std::string& bytes, off_t at) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pread(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

// Where the first entry starts in a piece cut from the middle of the file,
// whose first byte is the one before the cut: at the first line after a run
// of three empty lines, or after nothing but empty lines since the cut;
// failing that, at the first whole line.
std::size_t EntryStart(const std::string& bytes) {
    TLineCursor cursor(bytes.data(), bytes.size(), TTextEnd::AtNul);
    std::string_view line;
    if (!cursor.Next(line)) return bytes.size();
    // An empty first line: the line before the cut ended right at it.
    bool onlyEmpty = line.empty();
    std::size_t firstWhole = bytes.size();
    std::size_t empty = 0;
    while (cursor.Next(line)) {
        const auto at = static_cast<std::size_t>(line.data() - bytes.data());
        firstWhole = std::min(firstWhole, at);
        if (line.empty()) {
            ++empty;
            continue;
        }
        if (onlyEmpty || empty >= EntryGap) return at;
        onlyEmpty = false;
        empty = 0;
    }
    return firstWhole;
}

} // namespace

void AppendToFavorites(const std::string& favoritesFile, const TStringList& lines) {
    const std::string entry = JoinLinesCrLf(lines) + "\r\n\r\n\r\n";
    MakeOwnFolderOf(favoritesFile);
    TWritableFile file = OpenFileForWriting(favoritesFile, TWriteOpen::AppendOrCreate, OpenFailure);
    const int fd = file.File.Get();
    TAppendRecord::Lock(fd, favoritesFile);
    TAppendRecord::RollBack(fd, file.Status);
    {
        TAppendRecord record(fd, file.Status, entry);
        WriteEntry(fd, entry, favoritesFile, file.Status.st_size, record);
    }
    if (const int closed = file.File.Close(); closed != 0)
        RaiseFileError(WriteFailure, favoritesFile, closed);
}

TFavoritesView ReadFavorites(const std::string& favoritesFile, std::size_t maxBytes) {
    RollBackBeforeReading(favoritesFile);
    const TFileHandle file = OpenRegularFile(favoritesFile);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) RaiseCannotOpen(favoritesFile, errno);
    TFavoritesView view;
    view.FileBytes = static_cast<std::uint64_t>(st.st_size);
    // From the byte before the last maxBytes, which tells whether a line
    // starts right after it.
    const std::uint64_t from = view.FileBytes > maxBytes ? view.FileBytes - maxBytes - 1 : 0;
    std::string bytes(static_cast<std::size_t>(view.FileBytes - from), '\0');
    if (!ReadAt(file.Get(), bytes, static_cast<off_t>(from)))
        RaiseFileError(N_("Cannot read file"), favoritesFile, errno);
    const std::size_t start = from == 0 ? 0 : EntryStart(bytes);
    bytes.erase(0, start);
    view.Lines = SplitLines(bytes);
    view.LeftOutBytes = from + start;
    return view;
}

bool HasTxtExtension(const std::string& path, TPathRule rule) {
    return AsciiLower(ExtractExt(path, rule)) == ".txt";
}

std::string FavoritesFileIn(const std::string& folder, TPathRule rule) {
    return JoinPath(folder, "Favorites.txt", rule);
}

} // namespace karbules
