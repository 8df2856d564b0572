/*
 * Keeps an INI text as a linked list of line records, so that edits leave the other lines and
 * their order alone. Records point by offset into the text as parsed or into a second buffer of
 * added text; the parsed text stays unchanged, which is what Revert and Changed build on. Lookups
 * go through hash tables of sections and, for larger sections, of keys. Inserting and replacing
 * keep these tables up to date, while deleting marks them as out of date for the next lookup to
 * rebuild.
 */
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
// The hash passed in is the starting state, which lets KeyHash put a section's number in front of
// the name.
std::uint32_t HashLower(std::string_view text, std::uint32_t hash = 2166136261u) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(AsciiLower(c));
        hash *= FnvPrime;
    }
    return hash;
}

// The hash of a key name in the section that begins at line `heading`.
std::uint32_t KeyHash(std::uint32_t heading, std::string_view trimmedKey) {
    // Mixing in the heading gives equal key names in different sections different hashes. Lookups
    // still compare the heading, as hashes can collide.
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

// Checks before narrowing, so that a size too large for the record throws instead of being cut.
std::uint32_t LineSize(std::size_t size) {
    if (size > TIniText::MaxLineSize) throw std::length_error("a settings line of more than 4 MB");
    return static_cast<std::uint32_t>(size);
}

} // namespace

// Stores only the kind and the length of the name; Name works out where it starts. Blank lines,
// comments, a "[" with no "]" and lines without "=" keep the default kind and are carried along as
// they are.
TIniText::TLine TIniText::Classify(std::string_view text, bool byteOrderMark) {
    TLine line;
    line.ByteOrderMark = byteOrderMark;
    const std::string_view trimmed = TrimBlanks(text.substr(byteOrderMark ? 3 : 0));
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return line;
    if (trimmed.front() == '[') {
        // The last "]" closes the heading, so "[a]b]" names the section "a]b", as a path may hold
        // brackets.
        const auto close = trimmed.rfind(']');
        if (close == npos) return line;
        line.Kind = TKind::Section;
        line.NameSize = static_cast<std::uint32_t>(close - 1);
        return line;
    }
    const auto equals = trimmed.find('=');
    if (equals == npos) return line;
    line.Kind = TKind::Key;
    // Blanks before the "=" belong to the name: "Count = 3" gives 6, for "Count ". The lookups use
    // this to tell an exact name from a hand-edited one.
    line.NameSize = static_cast<std::uint32_t>(equals);
    return line;
}

void TIniText::Parse(std::string text) {
    // Let go of the old text first: a move from a short string would keep
    // its buffer, as large as the file was.
    std::string().swap(FText);
    std::string().swap(FAdded);
    FText = std::move(text);
    FLines.clear();
    FFirst = FLast = NoLine;
    FEdited = false;
    FTablesBuilt = false;
    FSectionCount = FKeyCount = 0;

    // Offsets are kept in 32 bits, so the size is checked before any record is made.
    if (FText.size() > MaxTextBytes) throw std::length_error("a settings file of more than 4 GB");
    std::size_t count = 0;
    std::string_view line;
    // A first pass only counts, so that the records can be reserved in one go.
    for (TLineCursor cursor(FText.data(), FText.size(), TTextEnd::AtLastByte); cursor.Next(line);)
        ++count;
    if (count > MaxLines) throw std::length_error("a settings file of too many lines");
    // Room for the lines a few writes add, so that a pick's write does not
    // move every record (for a moment twice as many) to make room for two.
    FLines.reserve(count + count / 64 + 4096);
    for (TLineCursor cursor(FText.data(), FText.size(), TTextEnd::AtLastByte); cursor.Next(line);) {
        // A byte-order mark from an editor must not hide the first heading.
        TLine record = Classify(line, FLines.empty() && line.starts_with(ByteOrderMark));
        record.Size = LineSize(line.size());
        record.Start = static_cast<std::uint32_t>(line.data() - FText.data());
        // Records are stored in file order at first, so each one's successor is the next index;
        // the last one is corrected after the loop.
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
    // Parse empties FText before it takes the new text, so the original has to be moved out first.
    std::string text = std::move(FText);
    Parse(std::move(text));
}

// Compares the lines, not the history: a value written and then set back counts as unchanged. The
// kind of line break plays no part.
bool TIniText::Changed() const {
    if (!FEdited) return false;
    TLineCursor original(FText.data(), FText.size(), TTextEnd::AtLastByte);
    std::string_view was;
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Deleted) continue;
        if (!original.Next(was) || was != Text(id)) return true;
    }
    // Lines left over in the original mean that some were deleted at the end.
    return original.Next(was);
}

// Hands out the live lines in list order, gathered into pieces of up to 64 KB, each line ended by
// CR LF whatever it had before. A piece is reused after the call, so put must not keep the view.
void TIniText::RenderTo(const std::function<void(std::string_view)>& put) const {
    constexpr std::size_t Piece = 64 * 1024;
    std::string piece;
    piece.reserve(Piece);
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Deleted) continue;
        const std::string_view text = Text(id);
        // Flushing before the long-line case below keeps the lines in order.
        if (piece.size() + text.size() + 2 > Piece && !piece.empty()) {
            put(piece);
            piece.clear();
        }
        // A line longer than a piece goes on its own.
        if (text.size() + 2 > Piece) {
            put(text);
            put("\r\n");
            continue;
        }
        piece += text;
        piece += "\r\n";
    }
    if (!piece.empty()) put(piece);
}

// The view points into one of the two buffers. Append may move FAdded, so a view of an added line
// must not be used after it.
std::string_view TIniText::Text(const TLine& line) const {
    return std::string_view(line.Added ? FAdded : FText).substr(line.Start, line.Size);
}

std::string_view TIniText::Name(TLineId id) const {
    const TLine& line = FLines[id];
    const std::string_view text = Text(line);
    // Skips the byte-order mark, leading blanks and a heading's "[", the same parts Classify left
    // out of NameSize.
    const std::size_t start =
        BlanksAt(text, line.ByteOrderMark ? 3 : 0) + (line.Kind == TKind::Section ? 1 : 0);
    return text.substr(start, line.NameSize);
}

// Only for key lines: it steps over the name and one "=". For "Count = 3" that is 6 + 1, leaving "
// 3", which is trimmed to "3".
std::string_view TIniText::Value(TLineId id) const {
    const std::string_view name = Name(id);
    const std::string_view text = Text(id);
    return TrimBlanks(
        text.substr(static_cast<std::size_t>(name.data() - text.data()) + name.size() + 1));
}

// Gives the names in file order, with repeated sections listed as often as they occur.
std::vector<std::string> TIniText::Sections() const {
    std::vector<std::string> names;
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next)
        if (FLines[id].Kind == TKind::Section) names.emplace_back(Name(id));
    return names;
}

// ---------------------------------------------------------------- lookups

void TIniText::BuildTables() const {
    // FSections holds the first heading of each name regardless of case, FCaseVariants the first
    // of every other spelling. For [A], [a], [A] the first goes into FSections, the second into
    // FCaseVariants and the third into neither, so its keys are not counted or found.
    FSections.Reset(FSectionCount);
    FCaseVariants.Reset(0);
    FKeys.Reset(0);
    TSectionEntry* first = nullptr; // the heading's entry when it is the first of its name
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next) {
        const TLine& line = FLines[id];
        if (line.Kind == TKind::Deleted) continue;
        if (line.Kind == TKind::Section) {
            // A later section of a name we have is never looked in.
            const std::string_view name = Name(id);
            const std::uint32_t hash = HashLower(name);
            const TSectionEntry* known = FSections.Find(hash, [&](const TSectionEntry& entry) {
                return SameTextAscii(Name(entry.Heading), name);
            });
            if (!known) {
                first = FSections.Insert({hash, id, id, 0, false});
            } else if (Name(known->Heading) == name ||
                       FCaseVariants.Find(hash, [&](const TSectionEntry& entry) {
                           return Name(entry.Heading) == name;
                       })) {
                first = nullptr;
            } else {
                first = FCaseVariants.Insert({hash, id, id, 0, false});
            }
            continue;
        }
        // Lines above the first heading belong to no section.
        if (!first) continue;
        // Write adds new keys after this line, which keeps the blank lines before the next heading
        // where they are.
        if (!IsBlankLine(Text(line))) first->LastContent = id;
        first->Keys += line.Kind == TKind::Key;
    }
    FTablesBuilt = true;
}

TIniText::TSectionEntry* TIniText::FindSection(std::string_view section,
                                               TSectionMatch match) const {
    // Section names are paths we wrote: "a " and "a" are two files.
    const std::uint32_t hash = HashLower(section);
    // When no spelling is in FSections there is no variant either, since a variant is entered only
    // beside a first one.
    TSectionEntry* first = FSections.Find(hash, [&](const TSectionEntry& entry) {
        return SameTextAscii(Name(entry.Heading), section);
    });
    if (match == TSectionMatch::AnyCase || !first || Name(first->Heading) == section) return first;
    return FCaseVariants.Find(
        hash, [&](const TSectionEntry& entry) { return Name(entry.Heading) == section; });
}

std::optional<std::string> TIniText::SectionAnyCase(std::string_view section) const {
    EnsureTables();
    const TSectionEntry* entry = FindSection(section, TSectionMatch::AnyCase);
    if (!entry) return std::nullopt;
    return std::string(Name(entry->Heading));
}

bool TIniText::HasExactSection(std::string_view section) const {
    EnsureTables();
    return FindSection(section, TSectionMatch::Exact) != nullptr;
}

// Done at most once per section after the tables are built, on the first lookup that needs it;
// Write then adds its new keys itself.
void TIniText::IndexKeys(TSectionEntry& section) const {
    for (TLineId id = FLines[section.Heading].Next; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Section) break;
        if (FLines[id].Kind == TKind::Key) IndexKey(section.Heading, id);
    }
    section.KeysIndexed = true;
}

// One entry stands for all spellings of a key in a section. After "Count = 3" and then "Count=4",
// FirstTrimmed is the first line and FirstExact the second, so the lookup picks the second.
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

// Walks the lines and gives the same answer as the key table: the first exact name, else the first
// that matches once trimmed.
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
    // Up to eight keys a walk is enough, and no table entries are made for the section.
    if (section.Keys <= SmallSection) return ScanPlainKey(section.Heading, key);
    if (!section.KeysIndexed) IndexKeys(section);
    const TKeyEntry* entry = FKeys.Find(KeyHash(section.Heading, key), [&](const TKeyEntry& e) {
        return e.Heading == section.Heading && SameTextAscii(TrimBlanks(Name(e.FirstTrimmed)), key);
    });
    if (!entry) return NoLine;
    // A hand edit "Count = 3" counts only when no key is exact.
    return entry->FirstExact != NoLine ? entry->FirstExact : entry->FirstTrimmed;
}

// Compares the whole name, blanks included, so a key asked for with blanks never matches a trimmed
// one.
TIniText::TLineId TIniText::FindExactKey(TLineId heading, std::string_view key) const {
    for (TLineId id = FLines[heading].Next; id != NoLine; id = FLines[id].Next) {
        if (FLines[id].Kind == TKind::Section) break;
        if (FLines[id].Kind == TKind::Key && SameTextAscii(Name(id), key)) return id;
    }
    return NoLine;
}

TIniText::TLineId TIniText::FindKey(std::string_view section, std::string_view key,
                                    TSectionMatch match) const {
    // Also makes the tables ready for Write, which calls FindSection directly after this.
    EnsureTables();
    TSectionEntry* entry = FindSection(section, match);
    if (!entry) return NoLine;
    // Our key names have no blanks around them; one that has is matched as
    // written only.
    if (TrimBlanks(key).size() != key.size()) return FindExactKey(entry->Heading, key);
    return FindPlainKey(*entry, key);
}

// ---------------------------------------------------------------- writes

TIniText::TLineId TIniText::Append(std::string_view text) {
    // Adds a record that is not yet in the list: the caller links it with InsertAfter or copies it
    // over another, as Replace does. It may move FLines, so references to records do not outlive
    // the call.
    if (FLines.size() >= MaxLines) throw std::length_error("a settings file of too many lines");
    const std::uint32_t size = LineSize(text.size());
    if (FAdded.size() + size > MaxTextBytes)
        throw std::length_error("a settings file of more than 4 GB");
    // The text is classified like a parsed line, so what it turns out to be depends on its
    // content, not on what the caller meant.
    TLine line = Classify(text, false);
    line.Start = static_cast<std::uint32_t>(FAdded.size());
    line.Size = size;
    line.Added = true;
    FAdded += text;
    // Growing by an eighth: the move costs the records once more, not twice.
    if (FLines.size() == FLines.capacity())
        FLines.reserve(FLines.size() + FLines.size() / 8 + 4096);
    FLines.push_back(line);
    FEdited = true;
    return static_cast<TLineId>(FLines.size() - 1);
}

// NoLine as the place means the end of the list; in an empty file the line also becomes the first.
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

// Changes the key's line where it stands if there is one. Otherwise it adds the key to its
// section, after first making a heading at the end of the file when the section is missing.
void TIniText::Write(std::string_view section, std::string_view key, std::string_view value,
                     TSectionMatch match) {
    std::string text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append("=").append(value);
    if (const TLineId existing = FindKey(section, key, match); existing != NoLine) {
        Replace(section, key, match, existing, text);
        return;
    }
    const TSectionEntry* entry = FindSection(section, match);
    TLineId heading = entry ? entry->Heading : NoLine;
    // The position is copied now, because the entry is not used again once lines and table entries
    // have been added.
    const TLineId after = entry ? entry->LastContent : FLast;
    if (!entry) {
        // A name that differs only in case from one there is kept apart.
        const bool variant = FindSection(section, TSectionMatch::AnyCase) != nullptr;
        heading = Append("[" + std::string(section) + "]");
        InsertAfter(FLast, heading);
        (variant ? FCaseVariants : FSections)
            .Insert({HashLower(section), heading, heading, 0, false});
        ++FSectionCount;
    }
    // After the section's last line that is not blank, before any gap.
    const TLineId added = Append(text);
    InsertAfter(entry ? after : heading, added);
    ++FKeyCount;
    // Looked up afresh, as the section may have been entered only just above.
    TSectionEntry& now = *FindSection(section, match);
    now.LastContent = added;
    // A key name starting with ";" makes the line a comment, which must not enter the section's
    // keys.
    if (FLines[added].Kind == TKind::Key) {
        ++now.Keys;
        if (now.KeysIndexed) IndexKey(heading, added);
    }
    // A key name that makes the line a heading ("[x]") is no key: look again.
    if (FLines[added].Kind == TKind::Section) FTablesBuilt = false;
}

// Puts the new text under the old line's id, so the list links and the table entries naming that
// id stay right.
void TIniText::Replace(std::string_view section, std::string_view key, TSectionMatch match,
                       TLineId existing, const std::string& text) {
    // Writing the value already there leaves the text unedited.
    if (Text(existing) == text) return;
    // Read before the record is overwritten, since Name would then give the new name.
    const bool wasExact = TrimBlanks(Name(existing)).size() == Name(existing).size();
    const TLineId next = FLines[existing].Next;
    const TLineId added = Append(text);
    // The appended record is copied over the old one and dropped, while its text stays in FAdded;
    // Next is restored because the copy brings its own.
    FLines[existing] = FLines[added];
    FLines[existing].Next = next;
    FLines.pop_back();
    // A hand-edited name with blanks around it is written anew without
    // them, and is now the exact one.
    TSectionEntry* entry = FindSection(section, match);
    if (wasExact || !entry->KeysIndexed || TrimBlanks(key).size() != key.size()) return;
    TKeyEntry* keyEntry = FKeys.Find(KeyHash(entry->Heading, key), [&](const TKeyEntry& e) {
        return e.Heading == entry->Heading && SameTextAscii(TrimBlanks(Name(e.FirstTrimmed)), key);
    });
    if (keyEntry && keyEntry->FirstExact == NoLine) keyEntry->FirstExact = existing;
}

// Removes every match in the section, not just the first, or a repeated key would show its next
// value afterwards. A key with blanks around it removes only names written the same way.
void TIniText::DeleteKey(std::string_view section, std::string_view key, TSectionMatch match) {
    EnsureTables();
    const TSectionEntry* entry = FindSection(section, match);
    if (!entry) return;
    const bool exactOnly = TrimBlanks(key).size() != key.size();
    for (TLineId id = FLines[entry->Heading].Next; id != NoLine; id = FLines[id].Next) {
        TLine& line = FLines[id];
        if (line.Kind == TKind::Section) break;
        if (line.Kind != TKind::Key) continue;
        const std::string_view name = Name(id);
        if (SameTextAscii(name, key) || (!exactOnly && SameTextAscii(TrimBlanks(name), key))) {
            // The record stays linked, so the walk goes on through it; rendering and the tables
            // pass over it.
            line.Kind = TKind::Deleted;
            FEdited = true;
            FTablesBuilt = false;
        }
    }
}

// Walks the list itself and needs no tables, so it also reaches repeated sections that lookups do
// not look in.
void TIniText::DeleteKeyEverywhere(std::string_view key) {
    bool inSection = false;
    for (TLineId id = FFirst; id != NoLine; id = FLines[id].Next) {
        TLine& line = FLines[id];
        // Stays true from the first heading on; keys above it belong to no section and are kept.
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
