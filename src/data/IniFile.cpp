#include "IniFile.h"

#include "AtomicFile.h"
#include "KarbuleError.h"
#include "StringList.h"
#include "UsualFunctions.h"

#include <fstream>
#include <iterator>
#include <unordered_set>

namespace karbules {

namespace {

constexpr auto npos = std::string::npos;

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != npos;
}

template <typename Lines> bool SameLines(const Lines& a, const Lines& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].text != b[i].text) return false;
    return true;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    Load();
}

TIniFile::TLine TIniFile::ParseLine(std::string text) {
    TLine line;
    const std::string_view trimmed = TrimBlanks(text);
    if (!trimmed.empty() && trimmed.front() == '[') {
        const auto close = trimmed.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = TLineKind::Section;
            line.name = AsciiLower(TrimBlanks(trimmed.substr(1, close - 1)));
        }
    } else if (!trimmed.empty() && trimmed.front() != ';' && trimmed.front() != '#') {
        const auto equals = trimmed.find('=');
        if (equals != std::string_view::npos) {
            line.kind = TLineKind::Key;
            line.name = AsciiLower(TrimBlanks(trimmed.substr(0, equals)));
            line.value = std::string(TrimBlanks(trimmed.substr(equals + 1)));
        }
    }
    line.text = std::move(text);
    return line;
}

void TIniFile::Load() {
    lines_.clear();
    keysBuilt_ = false;
    std::ifstream in(fileName_, std::ios::binary);
    if (!in) return;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto lines = SplitLines(text, false);
    lines_.reserve(lines.size());
    for (auto& line : lines)
        lines_.push_back(ParseLine(std::move(line)));
}

std::pair<std::size_t, std::size_t> TIniFile::FindSection(const std::string& lowerSection) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != TLineKind::Section || lines_[i].name != lowerSection) continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && lines_[end].kind != TLineKind::Section)
            ++end;
        return {i + 1, end};
    }
    return {npos, npos};
}

std::string TIniFile::KeyOf(const std::string& lowerSection, const std::string& lowerKey) {
    std::string entry = lowerSection;
    entry += '\0';
    entry += lowerKey;
    return entry;
}

void TIniFile::BuildKeys() const {
    keys_.clear();
    std::unordered_set<std::string> seenSections;
    const std::string* section = nullptr; // of the first section of its name
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TLine& line = lines_[i];
        if (line.kind == TLineKind::Section)
            section = seenSections.insert(line.name).second ? &line.name : nullptr;
        else if (line.kind == TLineKind::Key && section)
            keys_.emplace(KeyOf(*section, line.name), i); // the first of a name wins
    }
    keysBuilt_ = true;
}

std::size_t TIniFile::FindKey(const std::string& section, const std::string& key) const {
    if (!keysBuilt_) BuildKeys();
    const auto found = keys_.find(KeyOf(AsciiLower(section), AsciiLower(key)));
    return found == keys_.end() ? npos : found->second;
}

void TIniFile::KeyInserted(std::size_t heading, std::size_t at) {
    if (!keysBuilt_) return;
    for (auto& entry : keys_)
        if (entry.second >= at) ++entry.second;
    keys_.emplace(KeyOf(lines_[heading].name, lines_[at].name), at);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const {
    return FindKey(section, key) != npos;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
    const auto i = FindKey(section, key);
    return i == npos ? defaultValue : lines_[i].value;
}

std::int32_t TIniFile::ReadInteger(const std::string& section, const std::string& key,
                                   std::int32_t defaultValue) const {
    const auto i = FindKey(section, key);
    if (i == npos) return defaultValue;
    return ParseInt32(lines_[i].value).value_or(defaultValue);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key,
                        bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    for (const auto& line : lines_) {
        if (line.kind != TLineKind::Section) continue;
        const std::string_view trimmed = TrimBlanks(line.text);
        names.emplace_back(TrimBlanks(trimmed.substr(1, trimmed.rfind(']') - 1)));
    }
    return names;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
    // A line break would split the entry and could smuggle in other keys.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        throw EKarbuleError("Unable to write to " + fileName_ +
                            ": a setting cannot hold a line break");
    Update([&](TIniFile& self) { self.ApplyWrite(section, key, value); });
}

void TIniFile::ApplyWrite(const std::string& section, const std::string& key,
                          const std::string& value) {
    std::string text = key + "=" + value;
    const auto existing = FindKey(section, key);
    if (existing != npos) {
        lines_[existing] = ParseLine(std::move(text));
    } else {
        const auto [first, last] = FindSection(AsciiLower(section));
        if (first == npos) {
            lines_.push_back(ParseLine("[" + section + "]"));
            lines_.push_back(ParseLine(std::move(text)));
            keysBuilt_ = false; // rare: once per new section
        } else {
            // After the section's last non-blank line, before any gap.
            std::size_t at = last;
            while (at > first && TrimBlanks(lines_[at - 1].text).empty())
                --at;
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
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
    if (FindKey(section, key) == npos) return;
    Update([&](TIniFile& self) {
        const auto i = self.FindKey(section, key);
        self.lines_.erase(self.lines_.begin() + static_cast<std::ptrdiff_t>(i));
        self.keysBuilt_ = false;
    });
}

void TIniFile::Update(const std::function<void(TIniFile&)>& writes, TFolderSync folderSync) {
    if (batching_) {
        writes(*this);
        return;
    }
    const auto before = lines_;
    batching_ = true;
    try {
        writes(*this);
        batching_ = false;
        if (!SameLines(before, lines_)) Save(folderSync);
    } catch (...) {
        batching_ = false;
        lines_ = before;
        keysBuilt_ = false;
        throw;
    }
}

void TIniFile::Save(TFolderSync folderSync) {
    std::string text;
    for (const auto& line : lines_) {
        text += line.text;
        text += "\r\n";
    }
    WriteFileAtomically(fileName_, text, "Unable to write to", folderSync);
}

} // namespace karbules
