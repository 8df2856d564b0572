#include "store/IniFile.h"

#include "format/LineScanner.h"
#include "os/Files.h"
#include "os/SafeFile.h"
#include "store/AtomicFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <algorithm>
#include <stdexcept>

namespace karbules {

namespace {

constexpr auto NoLine = TIniText::NoLine;
// A settings file up to this size is kept in memory as written instead of
// read back after a write.
constexpr std::size_t KeptAfterWriteBytes = std::size_t(1) << 20;

bool HasLineBreak(const std::string& text) {
    return !FitsOneSettingLine(text);
}

// True when nothing is there at all: a first start. Anything else that
// stops a read (no permission, a folder on the way that cannot be entered)
// must not be taken for a file without settings, or the next write would
// replace what the user has.
bool IsMissing(const std::string& path) {
    std::error_code error;
    return os::StatusOf(path, error).Kind == TFileKind::Missing && error;
}

[[noreturn]] void RefuseLongLine(const std::string& path, const std::string& text,
                                 std::size_t lineStart) {
    std::uint64_t lineNumber = 1;
    std::string_view line;
    for (TLineCursor cursor(text.data(), lineStart, TTextEnd::AtLastByte); cursor.Next(line);)
        ++lineNumber;
    RaiseLineTooLong(path, lineNumber, MaxLineBytes,
                     std::string_view(text).substr(lineStart, MaxQuotedBytes + 1));
}

// The whole file, read from the open handle; a line longer than MaxLineBytes
// is refused as soon as that many of its bytes are in, so that it never
// costs more memory than that.
std::string ReadCapped(const std::string& path, const TFileHandle& file, std::uint64_t sizeHint) {
    constexpr std::size_t Chunk = std::size_t(1) << 16;
    std::string text;
    // Room for the file as it stood, up to a bound: a huge file of one line
    // must not claim its size before its first megabyte is refused. Past the
    // bound the room for the whole is taken at once, so that the text is not
    // copied again and again as it grows (each copy doubling the memory).
    const auto whole = static_cast<std::size_t>(sizeHint) + Chunk + 1;
    text.reserve(std::min(whole, 2 * MaxLineBytes + Chunk));
    std::size_t lineStart = 0;
    for (;;) {
        const std::size_t from = text.size();
        // As much as the file still holds by its size, and a byte to see its
        // end: room that is cleared but never read into costs its pages.
        const std::size_t left = whole - Chunk > from ? whole - Chunk - from : 0;
        const std::size_t want = std::clamp<std::size_t>(left, 4096, Chunk);
        if (text.capacity() < from + want) text.reserve(std::max(whole, 2 * text.capacity()));
        text.resize(from + want);
        std::size_t n = 0;
        if (const auto error = os::Read(file, text.data() + from, want, n))
            RaiseFileError(N_("Cannot read file"), path, error);
        text.resize(from + n);
        // Every line that ends in these bytes, and the one they leave open.
        for (std::size_t at = from;;) {
            const std::size_t end = at + FindLineEnd(text.data() + at, text.size() - at);
            if (end - lineStart > MaxLineBytes) RefuseLongLine(path, text, lineStart);
            if (end == text.size()) break;
            lineStart = at = end + 1;
        }
        if (n == 0) break;
    }
    return text;
}

[[noreturn]] void RaiseOutOfMemory(const char* failureText, const std::string& path,
                                   std::uint64_t size) {
    throw EKarbuleError(
        FileErrorText(failureText, path,
                      FormatText(TranslateCore("not enough memory for a settings file of %s bytes"),
                                 {std::to_string(size)})));
}

} // namespace

bool FitsOneSettingLine(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos;
}

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
    Load();
}

void TIniFile::Load() {
    // Everything of the last reading goes before the next is read.
    FText = TIniText();
    FLoaded = {};
    CheckPathText(FFileName, N_("Cannot open file"));
    if (IsMissing(FFileName)) return;
    TFileHandle file = OpenRegularFile(FFileName);
    FLoaded = StampOfOpenFile(file);
    try {
        FText.Parse(ReadCapped(FFileName, file, FLoaded.Size));
        // Built now, while a shortage of memory can still name the file.
        FText.BuildLookups();
    } catch (const std::length_error&) {
        FText.Parse({});
        FLoaded = {};
        throw EKarbuleError(
            FormatText(TranslateCore("Cannot read file %s: it holds more than %s lines"),
                       {FFileName, std::to_string(TIniText::MaxLines)}));
    } catch (const std::bad_alloc&) {
        const std::uint64_t size = FLoaded.Size;
        FText.Parse({});
        FLoaded = {};
        RaiseOutOfMemory(N_("Cannot read file"), FFileName, size);
    }
}

bool TIniFile::ReloadIfChanged() {
    if (StampOf(FFileName) == FLoaded) return false;
    Load();
    return true;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return FText.FindKey(section, key) != NoLine;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const auto line = FText.FindKey(section, key);
    return line == NoLine ? defaultValue : std::string(FText.Value(line));
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue, TSectionMatch match) const {
    const auto line = FText.FindKey(section, key, match);
    if (line == NoLine) return defaultValue;
    return ParseInt32(std::string(FText.Value(line))).value_or(defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::vector<std::string> TIniFile::ReadSections() const {
    return FText.Sections();
}

std::optional<std::string> TIniFile::SectionAnyCase(const std::string& section) const {
    return FText.SectionAnyCase(section);
}

bool TIniFile::HasExactSection(const std::string& section) const {
    return FText.HasExactSection(section);
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value, TSectionMatch match) {
    // A line break would split the entry and could smuggle in other keys.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        throw EKarbuleError(FileErrorText(N_("Unable to write to"), FFileName,
                                          TranslateCore("a setting cannot hold a line break")));
    Update([&](TIniFile& self) { self.FText.Write(section, key, value, match); });
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, std::int64_t value,
                            TSectionMatch match) {
    WriteString(section, key, std::to_string(value), match);
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key, TSectionMatch match) {
    Update([&](TIniFile& self) { self.FText.DeleteKey(section, key, match); });
}

void TIniFile::DeleteKeyEverywhere(const std::string& key) {
    Update([&](TIniFile& self) { self.FText.DeleteKeyEverywhere(key); });
}

void TIniFile::Update(const std::function<void(TIniFile&)>& writes, TFolderSync folderSync) {
    if (FBatching) {
        writes(*this);
        return;
    }
    const TSettingsLock lock(FFileName);
    // Someone else may have written since we read: start from their file.
    if (StampOf(FFileName) != FLoaded) Load();
    FBatching = true;
    try {
        writes(*this);
        FBatching = false;
        if (FText.Changed()) Save(folderSync);
    } catch (...) {
        FBatching = false;
        FText.Revert();
        throw;
    }
    FLoaded = StampOf(FFileName);
}

void TIniFile::Save(TFolderSync folderSync) {
    // What is on disk now is what the next batch starts from. A small file's
    // bytes are kept as they are written, so that it is not read again; a
    // large one is read back, as a copy in memory would cost the text again.
    std::string written;
    bool kept = true;
    try {
        // Written in pieces, never a second copy of the whole in memory.
        TAtomicFileWriter writer(FFileName, N_("Unable to write to"));
        FText.RenderTo([&](std::string_view piece) {
            writer.Write(piece);
            kept = kept && written.size() + piece.size() <= KeptAfterWriteBytes;
            if (kept) written.append(piece);
        });
        writer.Commit(folderSync);
    } catch (const std::bad_alloc&) {
        RaiseOutOfMemory(N_("Unable to write to"), FFileName, FLoaded.Size);
    }
    if (!kept) {
        Load();
        return;
    }
    FText.Parse(std::move(written));
    FText.BuildLookups();
}

} // namespace karbules
