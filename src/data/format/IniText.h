#pragma once

#include "format/ProbeTable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karbules {

// The lines of a settings file in memory, matched by the rules TIniFile
// states. The text read stays as one buffer with a small record a line;
// lines written later go into a second buffer and are chained in where they
// belong, so that a file of millions of lines costs a few bytes a line more
// than its size, and a line added near the top moves nothing. Sections are
// found through a hash table built at the first lookup after a Parse; keys
// of a small section by a look along it, those of a large one (the
// selection) through a second table, built at the first lookup in it. Both
// are kept up as lines are added.
// How a section's name is matched: without regard to ASCII letter case, as
// every settings name, or exactly, for sections named after paths that a
// case-sensitive system keeps apart.
enum class TSectionMatch : std::uint8_t { AnyCase, Exact };

class TIniText {
public:
    using TLineId = std::uint32_t;
    static constexpr TLineId NoLine = UINT32_MAX;
    // The most lines a text may hold.
    static constexpr std::size_t MaxLines = NoLine - 1;
    // The most bytes a text, and the lines written to it, may hold; and the
    // longest line.
    static constexpr std::size_t MaxTextBytes = UINT32_MAX;
    static constexpr std::size_t MaxLineSize = (std::size_t(1) << 22) - 1;

    // Takes the bytes as a file holds them. Throws std::length_error past
    // MaxLines, MaxTextBytes or MaxLineSize.
    void Parse(std::string text);
    // Back to the text last parsed: every change since is dropped.
    void Revert();
    // Whether the lines now differ from those last parsed.
    bool Changed() const;
    // Every line followed by CR LF, in pieces of a few kilobytes: the whole
    // is never in memory twice.
    void RenderTo(const std::function<void(std::string_view)>& put) const;

    // Builds the lookup tables now rather than at the first lookup.
    void BuildLookups() const { EnsureTables(); }

    // The key's line in the first section of that name, or NoLine.
    TLineId FindKey(std::string_view section, std::string_view key,
                    TSectionMatch match = TSectionMatch::AnyCase) const;
    // The name as written of the first section that matches without regard
    // to case, or nothing.
    std::optional<std::string> SectionAnyCase(std::string_view section) const;
    // Whether a section of exactly this name is there.
    bool HasExactSection(std::string_view section) const;
    // A key line's value without blanks around it.
    std::string_view Value(TLineId line) const;
    // The names of the sections in file order, as written.
    std::vector<std::string> Sections() const;

    // Sets the key's line to `key=value`, adding it to its section, and the
    // section to the end, where missing.
    void Write(std::string_view section, std::string_view key, std::string_view value,
               TSectionMatch match = TSectionMatch::AnyCase);
    // Deletes every copy of the key in the first section of that name.
    void DeleteKey(std::string_view section, std::string_view key,
                   TSectionMatch match = TSectionMatch::AnyCase);
    // Deletes every copy of the key in every section.
    void DeleteKeyEverywhere(std::string_view key);

private:
    // Of the bit fields' own type, so that Windows' layout of bit fields
    // packs it with them as GCC's does.
    enum class TKind : std::uint32_t { Other, Section, Key, Deleted };
    // 16 bytes a line: a file of millions of short lines costs less than
    // its size again.
    struct TLine {
        std::uint32_t Start = 0; // in FText, or in FAdded when Added
        std::uint32_t Size = 0;
        TLineId Next = NoLine; // the line after it in the file
        // A section's or key's name as written, with blanks after it for a
        // key; it starts after the blanks (and the "[") that open the line.
        std::uint32_t NameSize : 22 = 0;
        std::uint32_t Added : 1 = 0;
        std::uint32_t ByteOrderMark : 1 = 0; // the first line, opened by one
        TKind Kind : 8 = TKind::Other;
    };
    struct TSectionEntry {
        std::uint32_t Hash = 0;
        TLineId Heading = NoLine;          // of the first section of the name
        TLineId LastContent = NoLine;      // where a new key goes after
        std::uint32_t Keys : 31 = 0;       // key lines in it
        std::uint32_t KeysIndexed : 1 = 0; // in FKeys
        bool IsEmpty() const { return Heading == NoLine; }
    };
    static_assert(sizeof(TLine) == 16 && sizeof(TSectionEntry) == 16);
    struct TKeyEntry {
        std::uint32_t Hash = 0;
        TLineId Heading = NoLine;
        TLineId FirstTrimmed = NoLine; // the first of the name without blanks around it
        TLineId FirstExact = NoLine;   // the first of exactly that name, if any
        bool IsEmpty() const { return Heading == NoLine; }
    };

    static TLine Classify(std::string_view text, bool byteOrderMark);
    std::string_view Text(const TLine& line) const;
    std::string_view Text(TLineId id) const { return Text(FLines[id]); }
    std::string_view Name(TLineId id) const;
    TLineId Append(std::string_view text);
    void Replace(std::string_view section, std::string_view key, TSectionMatch match,
                 TLineId existing, const std::string& text);
    void InsertAfter(TLineId after, TLineId id);

    void BuildTables() const;
    void EnsureTables() const {
        if (!FTablesBuilt) BuildTables();
    }
    TSectionEntry* FindSection(std::string_view section, TSectionMatch match) const;
    void IndexKeys(TSectionEntry& section) const;
    // Indexes a key line of an indexed section, which comes after every key
    // of that section indexed so far.
    void IndexKey(TLineId heading, TLineId id) const;
    // A key of no blanks around it: the first of exactly that name, else the
    // first of that name without blanks.
    TLineId FindPlainKey(TSectionEntry& section, std::string_view key) const;
    TLineId ScanPlainKey(TLineId heading, std::string_view key) const;
    TLineId FindExactKey(TLineId heading, std::string_view key) const;

    std::string FText;  // the bytes last parsed, never changed in between
    std::string FAdded; // the text of lines written since
    std::vector<TLine> FLines;
    TLineId FFirst = NoLine;
    TLineId FLast = NoLine;
    bool FEdited = false;
    std::size_t FSectionCount = 0, FKeyCount = 0; // room the tables are made with
    // The first section of each name, case ignored; and, apart, the first
    // of each exact name that differs only in case from one of those.
    mutable TProbeTable<TSectionEntry> FSections;
    mutable TProbeTable<TSectionEntry> FCaseVariants;
    mutable TProbeTable<TKeyEntry> FKeys;
    mutable bool FTablesBuilt = false;
};

} // namespace karbules
