/*
 * Keeps a settings file in memory as a list of parsed lines and answers reads from it through
 * lookup maps that hold line numbers. Loading splits the file and classifies its lines; the maps
 * are built at the first key lookup and must be dropped or renumbered whenever lines move. Writes
 * pass through one update routine that takes the lock, reloads if the file's stamp differs,
 * changes the lines, saves if their text differs and takes a new stamp. The order matters: the
 * copy used for undoing a failed write has to be made after the reload.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "KarbuleError.h"
#include "SafeFile.h"
#include "StringList.h"
#include "UsualFunctions.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace karbules {

namespace {

constexpr auto npos = std::string::npos;
const std::string ByteOrderMark = "\xEF\xBB\xBF";

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != npos;
}

// Comparing Text is enough, since the other fields of a line are derived from it.
template <typename Lines> bool SameLines(const Lines& a, const Lines& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Text != b[i].Text) return false;
    return true;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : FFileName(std::move(fileName)) {
    Load();
}

// Classifies one line; "Count = 3" gives Name "count ", Trimmed "count" and Value "3". The offset
// skips leading bytes for parsing, while Text keeps them for saving.
TIniFile::TLine TIniFile::ParseLine(std::string text, std::size_t from) {
    TLine line;
    const std::string_view body = std::string_view(text).substr(from);
    const std::string_view trimmed = TrimBlanks(body);
    std::string_view name;
    if (!trimmed.empty() && trimmed.front() == '[') {
        // The last bracket closes the heading, so a name may itself hold one: "[a]b]" names "a]b".
        // Without a closing bracket the line stays Other, even if it has an equals sign.
        const auto close = trimmed.rfind(']');
        if (close != std::string_view::npos) {
            line.Kind = TLineKind::Section;
            name = trimmed.substr(1, close - 1);
        }
    } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#') {
        // The first equals sign splits the line, so a value may contain more of them: "a=b=c"
        // gives "a" the value "b=c".
        const auto equals = trimmed.find('=');
        if (equals != std::string_view::npos) {
            line.Kind = TLineKind::Key;
            name = trimmed.substr(0, equals);
            line.Value = std::string(TrimBlanks(trimmed.substr(equals + 1)));
        }
    }
    line.Name = AsciiLower(name);
    line.Trimmed = AsciiLower(TrimBlanks(name));
    // Moved last, because body, trimmed and name are views into text and would no longer be valid
    // after it.
    line.Text = std::move(text);
    return line;
}

void TIniFile::Load() {
    // Emptied before the early return below, so that a file that has gone missing leaves no old
    // settings behind.
    FLines.clear();
    FKeysBuilt = false;
    FLoaded = {};
    CheckPathText(FFileName, "Cannot open file");
    // Missing or unreadable: no settings yet, every read gives its default.
    if (::access(FFileName.c_str(), R_OK) != 0) return;
    TFileHandle file = OpenRegularFile(FFileName);
    // Taken from the open file rather than the path, so the stamp belongs to the very file being
    // read even if another replaces it meanwhile.
    FLoaded = StampOfOpenFile(file.Get());
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) RaiseFileError("Cannot read file", FFileName, errno);
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    TStringList lines = SplitLines(text, TTextEnd::AtLastByte);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > MaxLineBytes)
            RaiseLineTooLong(FFileName, i + 1, MaxLineBytes, lines[i]);
    text.clear();
    FLines.reserve(lines.size());
    for (auto& line : lines) {
        // A byte-order mark from an editor must not hide the first heading.
        const std::size_t from = FLines.empty() && line.rfind(ByteOrderMark, 0) == 0 ? 3 : 0;
        FLines.push_back(ParseLine(std::move(line), from));
    }
}

bool TIniFile::ReloadIfChanged() {
    if (StampOf(FFileName) == FLoaded) return false;
    Load();
    return true;
}

namespace {

// Exact names first; a trimmed match only when none is exact and the name
// asked for has no blanks around it itself.
template <typename Matches>
std::size_t FindName(std::size_t first, std::size_t last, const std::string& wanted,
                     bool allowTrimmed, Matches&& matches) {
    const std::string lower = AsciiLower(wanted);
    for (std::size_t i = first; i < last; ++i)
        if (matches(i, lower, false)) return i;
    if (!allowTrimmed || TrimBlanks(wanted).size() != wanted.size()) return npos;
    for (std::size_t i = first; i < last; ++i)
        if (matches(i, lower, true)) return i;
    return npos;
}

} // namespace

std::pair<std::size_t, std::size_t> TIniFile::FindSection(const std::string& section) const {
    // Section names are paths we wrote: "a " and "a" are two files.
    const auto i = FindName(0, FLines.size(), section, false,
                            [this](std::size_t at, const std::string& lower, bool) {
                                const TLine& line = FLines[at];
                                return line.Kind == TLineKind::Section && line.Name == lower;
                            });
    if (i == npos) return {npos, npos};
    std::size_t end = i + 1;
    while (end < FLines.size() && FLines[end].Kind != TLineKind::Section)
        ++end;
    return {i + 1, end};
}

std::string TIniFile::KeyOf(const std::string& lowerSection, const std::string& lowerKey) {
    std::string entry = lowerSection;
    // The zero byte keeps the two parts apart; without it section "ab" with key "c" would collide
    // with section "a" with key "bc".
    entry += '\0';
    entry += lowerKey;
    return entry;
}

void TIniFile::BuildKeys() const {
    FKeys.clear();
    FTrimmedKeys.clear();
    std::unordered_set<std::string> seenSections;
    const std::string* section = nullptr; // of the first section of its name
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        const TLine& line = FLines[i];
        if (line.Kind == TLineKind::Section) {
            // A repeated heading sets section to null, so the keys below it are left out, in line
            // with FindSection, which also stops at the first of a name. Keys above the first
            // heading are left out the same way. The pointer into FLines holds because the loop
            // does not change the list.
            section = seenSections.insert(line.Name).second ? &line.Name : nullptr;
        } else if (line.Kind == TLineKind::Key && section) {
            // The first of a name wins.
            FKeys.emplace(KeyOf(*section, line.Name), i);
            FTrimmedKeys.emplace(KeyOf(*section, line.Trimmed), i);
        }
    }
    FKeysBuilt = true;
}

std::size_t TIniFile::FindKey(const std::string& section, const std::string& key) const {
    // Even a const read may fill the maps here, which is why they are mutable.
    if (!FKeysBuilt) BuildKeys();
    // Section names are paths we wrote: "a " and "a" are two files.
    const std::string entry = KeyOf(AsciiLower(section), AsciiLower(key));
    if (const auto found = FKeys.find(entry); found != FKeys.end()) return found->second;
    // Our key names have no blanks around them; a hand edit "Count = 3"
    // must still count.
    if (TrimBlanks(key).size() != key.size()) return npos;
    const auto found = FTrimmedKeys.find(entry);
    return found == FTrimmedKeys.end() ? npos : found->second;
}

void TIniFile::KeyInserted(std::size_t heading, std::size_t at) {
    if (!FKeysBuilt) return;
    for (auto* keys : {&FKeys, &FTrimmedKeys})
        for (auto& entry : *keys)
            if (entry.second >= at) ++entry.second;
    FKeys.emplace(KeyOf(FLines[heading].Name, FLines[at].Name), at);
    FTrimmedKeys.emplace(KeyOf(FLines[heading].Name, FLines[at].Trimmed), at);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return FindKey(section, key) != npos;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const auto i = FindKey(section, key);
    return i == npos ? defaultValue : FLines[i].Value;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    const auto i = FindKey(section, key);
    if (i == npos) return defaultValue;
    // A value that ParseInt32 refuses counts as absent and gives the default.
    return ParseInt32(FLines[i].Value).value_or(defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Names come from Text, since Name is in lower case and would lose the spelling in the file. A
// heading that occurs twice is listed twice.
std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < FLines.size(); ++i) {
        if (FLines[i].Kind != TLineKind::Section) continue;
        const std::size_t from = i == 0 && FLines[i].Text.rfind(ByteOrderMark, 0) == 0 ? 3 : 0;
        const std::string_view trimmed = TrimBlanks(std::string_view(FLines[i].Text).substr(from));
        // For "[Art]" the last bracket is at 4, so three characters are taken from position 1.
        names.emplace_back(trimmed.substr(1, trimmed.rfind(']') - 1));
    }
    return names;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    // A line break would split the entry and could smuggle in other keys.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        throw EKarbuleError("Unable to write to " + FFileName +
                            ": a setting cannot hold a line break");
    // Inside a running batch this applies the change at once and leaves saving to the outer
    // Update.
    Update([&](TIniFile& self) { self.ApplyWrite(section, key, value); });
}

// Replaces the key's line where it stands, or adds one to the first section of that name, or
// starts a new section at the end. Replacing keeps the line count, so the maps stay right unless
// the name changes.
void TIniFile::ApplyWrite(const std::string& section, const std::string& key,
                          const std::string& value) {
    std::string text = key + "=" + value;
    const auto existing = FindKey(section, key);
    if (existing != npos) {
        TLine line = ParseLine(std::move(text));
        // A hand-edited name with blanks around it is written anew without them.
        if (line.Name != FLines[existing].Name) FKeysBuilt = false;
        FLines[existing] = std::move(line);
    } else {
        const auto [first, last] = FindSection(section);
        if (first == npos) {
            FLines.push_back(ParseLine("[" + section + "]"));
            FLines.push_back(ParseLine(std::move(text)));
            FKeysBuilt = false; // rare: once per new section
        } else {
            // After the section's last non-blank line, before any gap.
            std::size_t at = last;
            while (at > first && TrimBlanks(FLines[at - 1].Text).empty())
                --at;
            FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at),
                          ParseLine(std::move(text)));
            KeyInserted(first - 1, at);
        }
    }
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key,
                            std::int64_t value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::DeleteKey(const std::string& section, const std::string& key) {
    Update([&](TIniFile& self) {
        // Erasing renumbers the lines that follow and may bring a later copy to light, so the maps
        // are dropped and the lookup repeated until it finds nothing.
        for (auto i = self.FindKey(section, key); i != npos; i = self.FindKey(section, key)) {
            self.FLines.erase(self.FLines.begin() + static_cast<std::ptrdiff_t>(i));
            self.FKeysBuilt = false;
        }
    });
}

// Walks the lines instead of the maps, which know just the first key of a name and skip repeated
// sections. Keys above the first heading are kept.
void TIniFile::DeleteKeyEverywhere(const std::string& key) {
    Update([&](TIniFile& self) {
        const std::string lower = AsciiLower(key);
        bool inSection = false;
        std::vector<TLine> kept;
        for (auto& line : self.FLines) {
            inSection = inSection || line.Kind == TLineKind::Section;
            const bool match = line.Kind == TLineKind::Key && inSection &&
                               (line.Name == lower || line.Trimmed == lower);
            if (!match) kept.push_back(std::move(line));
        }
        self.FLines = std::move(kept);
        self.FKeysBuilt = false;
    });
}

void TIniFile::Update(const std::function<void(TIniFile&)>& writes, TFolderSync folderSync) {
    // A nested call joins the outer batch: the outer one already holds the lock, and its saving
    // and undoing cover these changes too.
    if (FBatching) {
        writes(*this);
        return;
    }
    const TSettingsLock lock(FFileName);
    // Someone else may have written since we read: start from their file.
    if (StampOf(FFileName) != FLoaded) Load();
    // Copied after the reload, so that a failure goes back to what was read from disk, not to an
    // older state.
    const auto before = FLines;
    FBatching = true;
    try {
        writes(*this);
        FBatching = false;
        // Writes that leave the text as it was don't touch the disk.
        if (!SameLines(before, FLines)) Save(folderSync);
    } catch (...) {
        FBatching = false;
        FLines = before;
        // The maps may already hold line numbers of the abandoned changes.
        FKeysBuilt = false;
        throw;
    }
    // Still under the lock, so the stamp is that of our own save; without it ReloadIfChanged would
    // report our write as someone else's.
    FLoaded = StampOf(FFileName);
}

// Puts CR LF after each line, the last included; a byte-order mark survives because it is still
// part of the first line's Text.
void TIniFile::Save(TFolderSync folderSync) {
    std::string text;
    for (const auto& line : FLines) {
        text += line.Text;
        text += "\r\n";
    }
    WriteFileAtomically(FFileName, text, "Unable to write to", folderSync);
}

} // namespace karbules
