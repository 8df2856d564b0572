#pragma once

#include "AtomicFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace karbules {

// The settings store: an INI file of sections and key=value lines. Section
// and key names match without regard to ASCII letter case, values are read
// without surrounding blanks, and lines beginning with ";" or "#" are
// comments. The file is read when the object is made; each write replaces
// the file atomically at once and keeps every other line where it was.
// Reading never fails: a missing or unreadable file reads as empty.
class TIniFile {
public:
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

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
    void DeleteKey(const std::string& section, const std::string& key);

    // Runs several writes as one: the file is replaced once, after the last
    // of them, with exactly what the writes one by one would have left. If
    // anything fails, nothing of the batch stays, on disk or here.
    // A folder sync of No is for writes whose loss in a crash costs little.
    void Update(const std::function<void(TIniFile&)>& writes,
                TFolderSync folderSync = TFolderSync::Yes);

private:
    enum class TLineKind { Other, Section, Key };
    struct TLine {
        std::string text; // the line as it stands in the file
        TLineKind kind = TLineKind::Other;
        std::string name;  // section or key name, in lower case
        std::string value; // a key's value, trimmed
    };

    static TLine ParseLine(std::string text);
    void Load();
    // [first, last) lines of the first section of that name; first is npos
    // when there is none. first is the line after the heading.
    std::pair<std::size_t, std::size_t> FindSection(const std::string& lowerSection) const;
    std::size_t FindKey(const std::string& section, const std::string& key) const;
    // Keys are found through a map of "section\0key" (both in lower case)
    // to their line, built at the first lookup and kept up as keys are added.
    static std::string KeyOf(const std::string& lowerSection, const std::string& lowerKey);
    void BuildKeys() const;
    // A key line added at `at` to the section whose heading is line `heading`.
    void KeyInserted(std::size_t heading, std::size_t at);
    void ApplyWrite(const std::string& section, const std::string& key, const std::string& value);
    void Save(TFolderSync folderSync);

    std::string fileName_;
    std::vector<TLine> lines_;
    bool batching_ = false;
    mutable std::unordered_map<std::string, std::size_t> keys_;
    mutable bool keysBuilt_ = false;
};

} // namespace karbules
