#pragma once

#include "AtomicFile.h"
#include "SettingsLock.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace karbules {

// The settings store: an INI file of sections and key=value lines. Section
// and key names match without regard to ASCII letter case, values are read
// without surrounding blanks, and lines beginning with ";" or "#" are
// comments. Names are stored and matched byte for byte, blanks included, so
// that a name we wrote always reads back: a section "[a ]" is not "[a]".
// Only a key name with blanks around it, as a hand edit "Count = 3" leaves,
// also matches when no key is exact. A UTF-8 byte-order mark at the top is
// skipped and kept.
//
// The file is read when the object is made. Each write takes the settings
// lock, reads the file again, applies only its own change and replaces the
// file atomically, keeping every other line where it was: another copy of
// the program writing meanwhile loses nothing. A missing or unreadable file
// reads as empty; a file that is not a regular file, or that holds a line
// longer than MaxLineBytes, is refused with an error naming it.
class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return FFileName; }

    // The file as it stood when last read or written by this object.
    const TFileStamp& Stamp() const { return FLoaded; }
    // Reads the file again when its stamp shows that someone else changed
    // it since; true when it did.
    bool ReloadIfChanged();

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    std::int32_t ReadInteger(const std::string& section, const std::string& key,
                             std::int32_t defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    std::vector<std::string> ReadSections() const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Each throws "Unable to write to <file>: <reason>" when the write is
    // refused; the file on disk and this object then stay as they were.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, std::int64_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // Deletes every copy of the key in the section.
    void DeleteKey(const std::string& section, const std::string& key);
    // Deletes every copy of the key in every section.
    void DeleteKeyEverywhere(const std::string& key);

    // Runs several writes as one, under the settings lock and on the file as
    // it stands once the lock is held: the file is replaced once, after the
    // last of them, with exactly what the writes one by one would have left.
    // If anything fails, nothing of the batch stays on disk, and this object
    // holds what the file holds. A folder sync of No is for writes whose loss
    // in a crash costs little.
    void Update(const std::function<void(TIniFile&)>& writes,
                TFolderSync folderSync = TFolderSync::Yes);

private:
    enum class TLineKind { Other, Section, Key };
    struct TLine {
        std::string Text; // the line as it stands in the file
        TLineKind Kind = TLineKind::Other;
        std::string Name;    // section or key name as written, in lower case
        std::string Trimmed; // the same without surrounding blanks
        std::string Value;   // a key's value, trimmed
    };

    static TLine ParseLine(std::string text, std::size_t from = 0);
    void Load();
    // [first, last) lines of the first section of that name; first is npos
    // when there is none. first is the line after the heading.
    std::pair<std::size_t, std::size_t> FindSection(const std::string& section) const;
    std::size_t FindKey(const std::string& section, const std::string& key) const;
    // Keys are found through maps of "section\0key" (both in lower case) to
    // their line, one by the name as written and one by the name without
    // blanks around it, built at the first lookup after a read and kept up as
    // keys are added; any other change drops them.
    static std::string KeyOf(const std::string& lowerSection, const std::string& lowerKey);
    void BuildKeys() const;
    // A key line added at `at` to the section whose heading is line `heading`.
    void KeyInserted(std::size_t heading, std::size_t at);
    void ApplyWrite(const std::string& section, const std::string& key, const std::string& value);
    void Save(TFolderSync folderSync);

    std::string FFileName;
    std::vector<TLine> FLines;
    TFileStamp FLoaded; // the file as it was when FLines were read
    bool FBatching = false;
    mutable std::unordered_map<std::string, std::size_t> FKeys;
    mutable std::unordered_map<std::string, std::size_t> FTrimmedKeys;
    mutable bool FKeysBuilt = false;
};

} // namespace karbules
