#include "session/Favorites.h"

#include "os/Files.h"
#include "os/Paths.h"
#include "os/SafeFile.h"
#include "session/SettingsLocation.h"
#include "store/AppendRecord.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <algorithm>
#include <filesystem>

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
    const fs::path folder = os::PathOf(path).parent_path().lexically_normal();
    if (folder != os::PathOf(UserDataFolder()).lexically_normal()) return;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

void WriteEntry(const TFileHandle& file, const std::string& entry, const std::string& path,
                std::uint64_t oldSize, TAppendRecord& record) {
    // A torn entry would spoil every later one: on failure cut back to the
    // old end, or leave that to the next opening when even that fails.
    const auto fail = [&](const std::error_code& error) {
        if (os::Truncate(file, oldSize)) record.Keep();
        RaiseFileError(WriteFailure, path, error);
    };
    if (const auto error = os::WriteAll(file, entry.data(), entry.size())) fail(error);
    // A file the system cannot sync says so (EINVAL): nothing to wait for then.
    if (const auto error = os::Sync(file); error && error != std::errc::invalid_argument)
        fail(error);
}

// An append that a kill left halfway is undone before the file is read.
// Only worth the lock when a note says one may be; a file that cannot be
// written is read as it is.
void RollBackBeforeReading(const std::string& path) {
    std::error_code error;
    const TFileStatus status = os::StatusOf(path, error);
    if (error || !status.IsRegular() || !TAppendRecord::Pending(status)) return;
    try {
        TWritableFile file = OpenFileForWriting(path, TWriteOpen::Append, WriteFailure);
        TAppendRecord::Lock(file.File, path);
        TAppendRecord::RollBack(file.File, file.Status);
    } catch (const EKarbuleError&) {
    }
}

std::error_code ReadAt(const TFileHandle& file, std::string& bytes, std::uint64_t at) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t n = 0;
        if (const auto error =
                os::ReadAt(file, bytes.data() + done, bytes.size() - done, at + done, n))
            return error;
        if (n == 0) break;
        done += n;
    }
    bytes.resize(done);
    return {};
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
    TAppendRecord::Lock(file.File, favoritesFile);
    TAppendRecord::RollBack(file.File, file.Status);
    {
        TAppendRecord record(file.File, file.Status, entry);
        WriteEntry(file.File, entry, favoritesFile, file.Status.Identity.Size, record);
    }
    if (const auto closed = file.File.Close()) RaiseFileError(WriteFailure, favoritesFile, closed);
}

TFavoritesView ReadFavorites(const std::string& favoritesFile, std::size_t maxBytes) {
    RollBackBeforeReading(favoritesFile);
    const TFileHandle file = OpenRegularFile(favoritesFile);
    std::error_code error;
    const TFileStatus status = os::StatusOf(file, error);
    if (error) RaiseCannotOpen(favoritesFile, error);
    TFavoritesView view;
    view.FileBytes = status.Identity.Size;
    // From the byte before the last maxBytes, which tells whether a line
    // starts right after it.
    const std::uint64_t from = view.FileBytes > maxBytes ? view.FileBytes - maxBytes - 1 : 0;
    std::string bytes(static_cast<std::size_t>(view.FileBytes - from), '\0');
    if (const auto failed = ReadAt(file, bytes, from))
        RaiseFileError(N_("Cannot read file"), favoritesFile, failed);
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
