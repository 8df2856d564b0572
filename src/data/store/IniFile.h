#pragma once

#include "format/IniText.h"
#include "store/AtomicFile.h"
#include "store/SettingsLock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karbules {

// Whether a text can be stored as a setting's name or value: a line break
// would split its line.
bool FitsOneSettingLine(std::string_view text);

// The settings store: an INI file of sections and key=value lines. Section
// and key names match without regard to ASCII letter case (a caller may ask
// for a section of exactly its name: see TSectionMatch), values are read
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
// the program writing meanwhile loses nothing. A missing file reads as empty
// (a first start). A file that cannot be read, that is not a regular file,
// or that holds a line longer than MaxLineBytes is refused with an error
// naming it and the reason, and nothing is written over it. Reading and
// writing cost time and memory in proportion to the file's size; reading
// stops at the first line over the limit.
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
                             std::int32_t defaultValue,
                             TSectionMatch match = TSectionMatch::AnyCase) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    std::vector<std::string> ReadSections() const;
    // See TIniText.
    std::optional<std::string> SectionAnyCase(const std::string& section) const;
    bool HasExactSection(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;

    // Each throws "Unable to write to <file>: <reason>" when the write is
    // refused; the file on disk and this object then stay as they were.
    void WriteString(const std::string& section, const std::string& key, const std::string& value,
                     TSectionMatch match = TSectionMatch::AnyCase);
    void WriteInteger(const std::string& section, const std::string& key, std::int64_t value,
                      TSectionMatch match = TSectionMatch::AnyCase);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // Deletes every copy of the key in the section.
    void DeleteKey(const std::string& section, const std::string& key,
                   TSectionMatch match = TSectionMatch::AnyCase);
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
    void Load();
    void Save(TFolderSync folderSync);

    std::string FFileName;
    TIniText FText;
    TFileStamp FLoaded; // the file as it was when FText was read
    bool FBatching = false;
};

} // namespace karbules
