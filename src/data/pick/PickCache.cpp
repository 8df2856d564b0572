#include "pick/PickCache.h"

#include "os/Files.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/UserFolders.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace karbules {

namespace {

// 2: the index's origin follows the marks.
constexpr char Magic[8] = {'K', 'R', 'B', 'M', 'A', 'R', 'K', '2'};
// Far beyond the marks of any text file; anything larger is not ours.
constexpr std::size_t MaxCacheBytes = 64 << 20;

std::uint64_t Fnv1a(const char* data, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string HashOf(const std::string& karbuleFile) {
    char name[17];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(Fnv1a(karbuleFile.data(), karbuleFile.size())));
    return name;
}

std::string CacheFileOf(const std::string& folder, const std::string& karbuleFile) {
    return folder + "/" + HashOf(karbuleFile) + ".marks";
}

// A temporary file of ours: the record's hash, "-", the writer's process id.
bool IsTemporaryName(std::string_view name) {
    constexpr std::size_t HashDigits = 16;
    if (name.size() < HashDigits + 2 || name[HashDigits] != '-') return false;
    return name.find_first_not_of("0123456789abcdef") == HashDigits &&
           name.find_first_not_of("0123456789", HashDigits + 1) == std::string_view::npos;
}

class TWriter {
public:
    void Word(std::uint64_t value) { FBytes.append(reinterpret_cast<const char*>(&value), 8); }
    void Text(const std::string& text) {
        Word(text.size());
        FBytes += text;
    }
    void Identity(const TFileIdentity& id) {
        for (std::uint64_t v :
             {id.Device, id.Inode, id.Size, static_cast<std::uint64_t>(id.ModifiedSec),
              static_cast<std::uint64_t>(id.ModifiedNsec),
              static_cast<std::uint64_t>(id.ChangedSec),
              static_cast<std::uint64_t>(id.ChangedNsec)})
            Word(v);
    }
    void Part(const TLineMarks& part) {
        Word(part.Known);
        Identity(part.Identity);
        Word(part.Lines);
        Word(part.Marks.size());
        for (std::uint64_t mark : part.Marks)
            Word(mark);
    }
    void Origin(const TIndexOrigin& origin) {
        Word(origin.Known);
        Identity(origin.Karbule);
    }
    std::string Finish() {
        Word(Fnv1a(FBytes.data(), FBytes.size()));
        return std::move(FBytes);
    }

private:
    std::string FBytes{Magic, sizeof Magic};
};

// Reads what TWriter wrote; any shortfall makes ok() false.
class TReader {
public:
    explicit TReader(const std::string& bytes) : FBytes(bytes) {}
    bool ok() const { return FOk; }
    std::uint64_t Word() {
        std::uint64_t value = 0;
        if (FAt + 8 > FBytes.size()) {
            FOk = false;
            return 0;
        }
        std::memcpy(&value, FBytes.data() + FAt, 8);
        FAt += 8;
        return value;
    }
    std::string Text() {
        const std::uint64_t size = Word();
        if (!FOk || size > FBytes.size() - FAt) {
            FOk = false;
            return {};
        }
        std::string text = FBytes.substr(FAt, size);
        FAt += size;
        return text;
    }
    TFileIdentity Identity() {
        TFileIdentity id;
        id.Device = Word();
        id.Inode = Word();
        id.Size = Word();
        id.ModifiedSec = static_cast<std::int64_t>(Word());
        id.ModifiedNsec = static_cast<std::int64_t>(Word());
        id.ChangedSec = static_cast<std::int64_t>(Word());
        id.ChangedNsec = static_cast<std::int64_t>(Word());
        return id;
    }
    TLineMarks Part() {
        TLineMarks part;
        part.Known = Word() == 1;
        part.Identity = Identity();
        part.Lines = Word();
        const std::uint64_t count = Word();
        if (!FOk || count > (FBytes.size() - FAt) / 8) {
            FOk = false;
            return {};
        }
        part.Marks.resize(count);
        for (auto& mark : part.Marks)
            mark = Word();
        if (!Sensible(part)) part = TLineMarks{};
        return part;
    }
    TIndexOrigin Origin() {
        TIndexOrigin origin;
        origin.Known = Word() == 1;
        origin.Karbule = Identity();
        if (!FOk || !origin.Known) return {};
        return origin;
    }

private:
    // The first line starts at 0, lines follow one another, and none starts
    // past the end of the file.
    static bool Sensible(const TLineMarks& part) {
        if (!part.Known) return false;
        if (part.Marks.empty() || part.Marks.front() != 0) return false;
        for (std::size_t i = 1; i < part.Marks.size(); ++i)
            if (part.Marks[i] <= part.Marks[i - 1]) return false;
        return part.Marks.back() <= part.Identity.Size;
    }

    const std::string& FBytes;
    std::size_t FAt = sizeof Magic;
    bool FOk = true;
};

bool ReadSmallFile(const std::string& path, std::string& bytes) {
    // Records are never links: one found there was planted.
    std::error_code error;
    const TFileHandle file = os::Open(path, os::TOpen{}, error);
    if (error) return false;
    const TFileStatus status = os::StatusOf(file, error);
    if (error || !status.IsRegular() || status.Identity.Size > MaxCacheBytes) return false;
    bytes.resize(static_cast<std::size_t>(status.Identity.Size));
    std::size_t done = 0;
    return !os::Read(file, bytes.data(), bytes.size(), done) && done == bytes.size();
}

// A temporary file held locked for as long as it is being written, so that
// RemoveAbandonedPickCacheFiles can tell a killed write's file from a live
// one; none when it cannot be had. The folder is made for it.
TFileHandle OpenTemporary(const std::string& folder, const std::string& path) {
    os::TOpen open;
    open.Access = os::TAccess::Write;
    open.Create = os::TCreate::OrEmpty;
    open.NoWait = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        (void)os::MakeFolder(folder, 0700);
        // The name holds our process id: a file already there is one that a
        // killed process of the same id left.
        std::error_code error;
        TFileHandle file = os::Open(path, open, error);
        if (error == std::errc::no_such_file_or_directory) continue; // the folder went meanwhile
        if (error || os::Lock(file, os::TLockWait::No)) return {};
        return file;
    }
    return {};
}

// Removes one temporary unless a live write holds it locked. Between its
// open and its lock a writer may lose its file: that only loses its record.
void RemoveIfAbandoned(const std::string& path) {
    std::error_code error;
    const TFileHandle file = os::Open(path, os::TOpen{}, error);
    if (error || os::Lock(file, os::TLockWait::No)) return;
    const TFileStatus held = os::StatusOf(file, error);
    if (error || !held.IsRegular() || held.Owner != TFileOwner::Mine) return;
    const TFileStatus named = os::LinkStatusOf(path, error);
    if (!error && named.Identity.Inode == held.Identity.Inode &&
        named.Identity.Device == held.Identity.Device)
        (void)os::RemoveFile(path);
}

} // namespace

std::string PickCacheFolder() {
    return os::TextOf(os::PathOf(CacheHome()) / "karbules");
}

namespace {

// The records lie in a folder of the user's own, never one a link leads
// to: in a cache home that others may write to, a link there may have been
// planted to make us write into some other folder.
bool IsOwnFolder(const std::string& folder) {
    std::error_code error;
    const TFileStatus status = os::LinkStatusOf(folder, error);
    return !error && status.IsFolder() && status.Owner == TFileOwner::Mine;
}

} // namespace

TPickCache LoadPickCache(const std::string& karbuleFile, const std::string& indexFile) {
    TPickCache cache;
    cache.KarbuleFile = karbuleFile;
    cache.IndexFile = indexFile;
    const std::string folder = PickCacheFolder();
    std::string bytes;
    if (!IsOwnFolder(folder) || !ReadSmallFile(CacheFileOf(folder, karbuleFile), bytes))
        return cache;
    if (bytes.size() < sizeof Magic + 8 || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0)
        return cache;
    std::uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + bytes.size() - 8, 8);
    if (checksum != Fnv1a(bytes.data(), bytes.size() - 8)) return cache;
    bytes.resize(bytes.size() - 8);

    TReader reader(bytes);
    // Two karbule files whose names share a hash take turns, never mix.
    if (reader.Text() != karbuleFile) return cache;
    const std::string storedIndex = reader.Text();
    TLineMarks karbule = reader.Part();
    TLineMarks index = reader.Part();
    const TIndexOrigin origin = reader.Origin();
    if (!reader.ok()) return cache;
    cache.Karbule = std::move(karbule);
    if (storedIndex != indexFile) return cache;
    cache.Index = std::move(index);
    cache.Origin = origin;
    return cache;
}

void StorePickCache(const TPickCache& cache) {
    const std::string folder = PickCacheFolder();
    const auto keep = [](const TLineMarks& part) {
        return part.Known && (part.Written || !part.Identity.ChangedLately());
    };
    if (!keep(cache.Karbule) && !keep(cache.Index) && !cache.Origin.Known) return;
    TWriter writer;
    writer.Text(cache.KarbuleFile);
    writer.Text(cache.IndexFile);
    for (const TLineMarks* part : {&cache.Karbule, &cache.Index})
        writer.Part(keep(*part) ? *part : TLineMarks{});
    writer.Origin(cache.Origin);
    const std::string bytes = writer.Finish();

    // The folder names the user's files: theirs alone to read.
    std::error_code ignored;
    std::filesystem::create_directories(os::PathOf(folder).parent_path(), ignored);
    (void)os::MakeFolder(folder, 0700);
    if (!IsOwnFolder(folder)) return;
    const std::string target = CacheFileOf(folder, cache.KarbuleFile);
    const std::string writing = PickCacheTemporaryFolder();
    const std::string temp =
        writing + "/" + HashOf(cache.KarbuleFile) + "-" + std::to_string(os::ProcessId());
    const TFileHandle file = OpenTemporary(writing, temp);
    if (!file) return;
    // Renamed while still locked, so that no cleaner takes it for abandoned.
    if (os::WriteAll(file, bytes.data(), bytes.size()) || os::Rename(temp, target))
        (void)os::RemoveFile(temp);
    // Gone unless another write is under way.
    (void)os::RemoveFolder(writing);
}

std::string PickCacheTemporaryFolder() {
    return PickCacheFolder() + "/writing";
}

void RemoveAbandonedPickCacheFiles() {
    const std::string folder = PickCacheTemporaryFolder();
    // The usual case: no folder, as no write is under way; one call.
    if (os::RemoveFolder(folder) != std::errc::directory_not_empty) return;
    std::vector<std::string> names;
    if (os::ListFolder(folder, names, false)) return;
    for (const auto& name : names)
        if (IsTemporaryName(name)) RemoveIfAbandoned(folder + "/" + name);
    (void)os::RemoveFolder(folder);
}

} // namespace karbules
