#include "format/IniText.h"

#include "format/LineScanner.h"
#include "text/UsualFunctions.h"

#include <stdexcept>

namespace karbules {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// FNV-1a over the bytes in lower case, as names match.
constexpr std::uint32_t FnvPrime = 16777619u;
std::uint32_t HashLower(std::string_view text, std::uint32_t hash = 2166136261u) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(AsciiLower(c));
        hash *= FnvPrime;
    }
    return hash;
}

// The hash of a key name in the section that begins at line `heading`.
std::uint32_t KeyHash(std::uint32_t heading, std::string_view trimmedKey) {
    return HashLower(trimmedKey, (2166136261u ^ heading) * FnvPrime);
}

// Sections with more keys than this have their keys in a table.
constexpr std::uint32_t SmallSection = 8;

std::size_t BlanksAt(std::string_view text, std::size_t at) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

bool IsBlankLine(std::string_view text) {
    return TrimBlanks(text).empty();
}

std::uint32_t LineSize(std::size_t size) {
    if (size > UINT32_MAX) throw std::length_error("a settings line of more than 4 GB");
    return static_cast<std::uint32_t>(size);
}

} // namespace

TIniText::TLine TIniText::Classify(std::string_view text, bool byteOrderMark) {
    TLine line;
    line.ByteOrderMark = byteOrderMark;
    const std::string_view trimmed = TrimBlanks(text.substr(byteOrderMark ? 3 : 0));
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return line;
    if (trimmed.front() == '[') {
        const auto close = trimmed.rfind(']');
        if (close == npos) return line;
        line.Kind = TKind::Section;
        line.NameSize = static_cast<std::uint32_t>(close - 1);
        return line;
    }
    const auto equals = trimmed.find('=');
    if (equals == npos) return line;
    line.Kind = TKind::Key;
    line.NameSize = static_cast<std::uint32_t>(equals);
    return line;
}

void TIniText::Parse(std::string text) {
    FText = std::move(text);
    FAdded = std::string();
    FLines.clear();
    FFirst = FLast = NoLine;
    FEdited = false;
    FTablesBuilt = false;
    FSectionCount = FKeyCount = 0;

    std::size_t count = 0;
    std::string_view line;
    for (TLineCursor cursor(FText.data(), FText.size(), TTextEnd::AtLastByte); cursor.Next(line);)
        ++count;
    if (count > MaxLines) throw std::length_error("a settings file of too many lines");
    FLines.reserve(count);
    for (TLineCursor cursor(FText.data(), FText.size(), TTextEnd::AtLastByte); cursor.Next(line);) {
        // A byte-order mark from an editor must not hide the first heading.
        TLine record = Classify(line, FLines.empty() && line.starts_with(ByteOrderMark));
        record.Start = static_cast<std::uint64_t>(line.data() - FText.data());
        record.Size = LineSize(line.size());
        record.Next = static_cast<TLineId>(FLines.size() + 1);
        FSectionCount += record.Kind == TKind::Section;
        FKeyCount += record.Kind == TKind::Key;
        FLines.push_back(record);
    }
    if (FLines.empty()) return;
    FLines.back().Next = NoLine;
    FFirst = 0;
    FLast = static_cast<TLineId>(FLines.size() - 1);
}

void TIniText::Revert() {
    if (!FEdited) return;
    std::string text = std::move(FText);
    Parse(std::move(text));
}

bool TIniText::Changed() const {
    if (!FEdited) return false;
    TLineCursor original(FText.data(), FText.size(), TTextEnd::AtLastByte);
    std::string_view was;
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Deleted) continue;
        if (!original.Next(was) || was != Text(id)) return true;
    }
    return original.Next(was);
}

std::string TIniText::Render() const {
    std::size_t size = 0;
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next)
        if (FLines[id].Kind != TKind::Deleted) size += FLines[id].Size + 2;
    std::string out;
    out.reserve(size);
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Deleted) continue;
        out += Text(id);
        out += "\r\n";
    }
    return out;
}

std::string_view TIniText::Text(const TLine& line) const {
    return std::string_view(line.Added ? FAdded : FText).substr(line.Start, line.Size);
}

std::string_view TIniText::Name(TLineId id) const {
    const TLine& line = FLines[id];
    const std::string_view text = Text(line);
    const std::size_t start =
        BlanksAt(text, line.ByteOrderMark ? 3 : 0) + (line.Kind == TKind::Section ? 1 : 0);
    return text.substr(start, line.NameSize);
}

std::string_view TIniText::Value(TLineId id) const {
    const std::string_view name = Name(id);
    const std::string_view text = Text(id);
    return TrimBlanks(
        text.substr(static_cast<std::size_t>(name.data() - text.data()) + name.size() + 1));
}

std::vector<std::string> TIniText::Sections() const {
    std::vector<std::string> names;
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next)
        if (FLines[id].Kind == TKind::Section) names.emplace_back(Name(id));
    return names;
}

// ---------------------------------------------------------------- lookups

void TIniText::BuildTables() const {
    FSections.Reset(FSectionCount);
    FKeys.Reset(0);
    TSectionEntry* first = nullptr; // the heading's entry when it is the first of its name
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next) {
        const TLine& line = FLines[id];
        if (line.Kind == TKind::Deleted) continue;
        if (line.Kind == TKind::Section) {
            // A later section of a name we have is never looked in.
            const std::string_view name = Name(id);
            const std::uint32_t hash = HashLower(name);
            const bool known = FSections.Find(hash, [&](const TSectionEntry& entry) {
                return SameTextAscii(Name(entry.Heading), name);
            });
            first = known ? nullptr : FSections.Insert({hash, id, id, 0, false});
            continue;
        }
        // Lines above the first heading belong to no section.
        if (!first) continue;
        if (!IsBlankLine(Text(line))) first->LastContent = id;
        first->Keys += line.Kind == TKind::Key;
    }
    FTablesBuilt = true;
}

TIniText::TSectionEntry* TIniText::FindSection(std::string_view section) const {
    // Section names are paths we wrote: "a " and "a" are two files.
    return FSections.Find(HashLower(section), [&](const TSectionEntry& entry) {
        return SameTextAscii(Name(entry.Heading), section);
    });
}

void TIniText::IndexKeys(TSectionEntry& section) const {
    for (TLineId id = FLines[section.Heading].Next; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Section) break;
        if (FLines[id].Kind == TKind::Key) IndexKey(section.Heading, id);
    }
    section.KeysIndexed = true;
}

void TIniText::IndexKey(TLineId heading, TLineId id) const {
    const std::string_view name = Name(id);
    const std::string_view trimmed = TrimBlanks(name);
    const bool exact = trimmed.size() == name.size();
    const std::uint32_t hash = KeyHash(heading, trimmed);
    TKeyEntry* entry = FKeys.Find(hash, [&](const TKeyEntry& e) {
        return e.Heading == heading && SameTextAscii(TrimBlanks(Name(e.FirstTrimmed)), trimmed);
    });
    if (!entry)
        FKeys.Insert({hash, heading, id, exact ? id : NoLine});
    else if (exact && entry->FirstExact == NoLine)
        entry->FirstExact = id;
}

TIniText::TLineId TIniText::ScanPlainKey(TLineId heading, std::string_view key) const {
    TLineId firstTrimmed = NoLine;
    for (TLineId id = FLines[heading].Next; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Section) break;
        if (FLines[id].Kind != TKind::Key) continue;
        const std::string_view name = Name(id);
        const std::string_view trimmed = TrimBlanks(name);
        if (!SameTextAscii(trimmed, key)) continue;
        if (trimmed.size() == name.size()) return id;
        if (firstTrimmed == NoLine) firstTrimmed = id;
    }
    return firstTrimmed;
}

TIniText::TLineId TIniText::FindPlainKey(TSectionEntry& section, std::string_view key) const {
    if (section.Keys <= SmallSection) return ScanPlainKey(section.Heading, key);
    if (!section.KeysIndexed) IndexKeys(section);
    const TKeyEntry* entry = FKeys.Find(KeyHash(section.Heading, key), [&](const TKeyEntry& e) {
        return e.Heading == section.Heading && SameTextAscii(TrimBlanks(Name(e.FirstTrimmed)), key);
    });
    if (!entry) return NoLine;
    // A hand edit "Count = 3" counts only when no key is exact.
    return entry->FirstExact != NoLine ? entry->FirstExact : entry->FirstTrimmed;
}

TIniText::TLineId TIniText::FindExactKey(TLineId heading, std::string_view key) const {
    for (TLineId id = FLines[heading].Next; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Section) break;
        if (FLines[id].Kind == TKind::Key && SameTextAscii(Name(id), key)) return id;
    }
    return NoLine;
}

TIniText::TLineId TIniText::FindKey(std::string_view section, std::string_view key) const {
    EnsureTables();
    TSectionEntry* entry = FindSection(section);
    if (!entry) return NoLine;
    // Our key names have no blanks around them; one that has is matched as
    // written only.
    if (TrimBlanks(key).size() != key.size()) return FindExactKey(entry->Heading, key);
    return FindPlainKey(*entry, key);
}

// ---------------------------------------------------------------- writes

TIniText::TLineId TIniText::Append(std::string_view text) {
    if (FLines.size() >= MaxLines) throw std::length_error("a settings file of too many lines");
    TLine line = Classify(text, false);
    line.Start = FAdded.size();
    line.Size = LineSize(text.size());
    line.Added = true;
    FAdded += text;
    FLines.push_back(line);
    FEdited = true;
    return static_cast<TLineId>(FLines.size() - 1);
}

void TIniText::InsertAfter(TLineId after, TLineId id) {
    if (after == NoLine) {
        (FLast == NoLine ? FFirst : FLines[FLast].Next) = id;
        FLast = id;
        return;
    }
    FLines[id].Next = FLines[after].Next;
    FLines[after].Next = id;
    if (FLast == after) FLast = id;
}

void TIniText::Write(std::string_view section, std::string_view key, std::string_view value) {
    std::string text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append("=").append(value);
    if (const TLineId existing = FindKey(section, key); existing != NoLine) {
        Replace(section, key, existing, text);
        return;
    }
    const TSectionEntry* entry = FindSection(section);
    TLineId heading = entry ? entry->Heading : NoLine;
    const TLineId after = entry ? entry->LastContent : FLast;
    if (!entry) {
        heading = Append("[" + std::string(section) + "]");
        InsertAfter(FLast, heading);
        FSections.Insert({HashLower(section), heading, heading, 0, false});
        ++FSectionCount;
    }
    // After the section's last line that is not blank, before any gap.
    const TLineId added = Append(text);
    InsertAfter(entry ? after : heading, added);
    ++FKeyCount;
    TSectionEntry& now = *FindSection(section);
    now.LastContent = added;
    if (FLines[added].Kind == TKind::Key) {
        ++now.Keys;
        if (now.KeysIndexed) IndexKey(heading, added);
    }
    // A key name that makes the line a heading ("[x]") is no key: look again.
    if (FLines[added].Kind == TKind::Section) FTablesBuilt = false;
}

void TIniText::Replace(std::string_view section, std::string_view key, TLineId existing,
                       const std::string& text) {
    if (Text(existing) == text) return;
    const bool wasExact = TrimBlanks(Name(existing)).size() == Name(existing).size();
    const TLineId next = FLines[existing].Next;
    const TLineId added = Append(text);
    FLines[existing] = FLines[added];
    FLines[existing].Next = next;
    FLines.pop_back();
    // A hand-edited name with blanks around it is written anew without
    // them, and is now the exact one.
    TSectionEntry* entry = FindSection(section);
    if (wasExact || !entry->KeysIndexed || TrimBlanks(key).size() != key.size()) return;
    TKeyEntry* keyEntry = FKeys.Find(KeyHash(entry->Heading, key), [&](const TKeyEntry& e) {
        return e.Heading == entry->Heading && SameTextAscii(TrimBlanks(Name(e.FirstTrimmed)), key);
    });
    if (keyEntry && keyEntry->FirstExact == NoLine) keyEntry->FirstExact = existing;
}

void TIniText::DeleteKey(std::string_view section, std::string_view key) {
    EnsureTables();
    const TSectionEntry* entry = FindSection(section);
    if (!entry) return;
    const bool exactOnly = TrimBlanks(key).size() != key.size();
    for (TLineId id = FLines[entry->Heading].Next; id != NoLine; id = FLines[id].Next) {
        TLine& line = FLines[id];
        if (line.Kind == TKind::Section) break;
        if (line.Kind != TKind::Key) continue;
        const std::string_view name = Name(id);
        if (SameTextAscii(name, key) || (!exactOnly && SameTextAscii(TrimBlanks(name), key))) {
            line.Kind = TKind::Deleted;
            FEdited = true;
            FTablesBuilt = false;
        }
    }
}

void TIniText::DeleteKeyEverywhere(std::string_view key) {
    bool inSection = false;
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next) {
        TLine& line = FLines[id];
        inSection = inSection || line.Kind == TKind::Section;
        if (!inSection || line.Kind != TKind::Key) continue;
        const std::string_view name = Name(id);
        if (SameTextAscii(name, key) || SameTextAscii(TrimBlanks(name), key)) {
            line.Kind = TKind::Deleted;
            FEdited = true;
            FTablesBuilt = false;
        }
    }
}

} // namespace karbules
