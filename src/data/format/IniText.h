#pragma once

#include "format/ProbeTable.h"

#include <cstdint>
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
class TIniText {
public:
    using TLineId = std::uint32_t;
    static constexpr TLineId NoLine = UINT32_MAX;
    // The most lines a text may hold.
    static constexpr std::size_t MaxLines = NoLine - 1;

    // Takes the bytes as a file holds them. Throws std::length_error past
    // MaxLines.
    void Parse(std::string text);
    // Back to the text last parsed: every change since is dropped.
    void Revert();
    // Whether the lines now differ from those last parsed.
    bool Changed() const;
    // Every line followed by CR LF.
    std::string Render() const;

    // The key's line in the first section of that name, or NoLine.
    TLineId FindKey(std::string_view section, std::string_view key) const;
    // A key line's value without blanks around it.
    std::string_view Value(TLineId line) const;
    // The names of the sections in file order, as written.
    std::vector<std::string> Sections() const;

    // Sets the key's line to `key=value`, adding it to its section, and the
    // section to the end, where missing.
    void Write(std::string_view section, std::string_view key, std::string_view value);
    // Deletes every copy of the key in the first section of that name.
    void DeleteKey(std::string_view section, std::string_view key);
    // Deletes every copy of the key in every section.
    void DeleteKeyEverywhere(std::string_view key);

private:
    enum class TKind : std::uint8_t { Other, Section, Key, Deleted };
    struct TLine {
        std::uint64_t Start = 0; // in FText, or in FAdded when Added
        std::uint32_t Size = 0;
        TLineId Next = NoLine; // the line after it in the file
        // A section's or key's name as written, with blanks after it for a
        // key; it starts after the blanks (and the "[") that open the line.
        std::uint32_t NameSize = 0;
        TKind Kind = TKind::Other;
        bool Added = false;
        bool ByteOrderMark = false; // the first line, opened by one
    };
    struct TSectionEntry {
        std::uint32_t Hash = 0;
        TLineId Heading = NoLine;     // of the first section of the name
        TLineId LastContent = NoLine; // where a new key goes after
        std::uint32_t Keys = 0;       // key lines in it
        bool KeysIndexed = false;     // in FKeys
        bool IsEmpty() const { return Heading == NoLine; }
    };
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
    void Replace(std::string_view section, std::string_view key, TLineId existing,
                 const std::string& text);
    void InsertAfter(TLineId after, TLineId id);

    void BuildTables() const;
    void EnsureTables() const {
        if (!FTablesBuilt) BuildTables();
    }
    TSectionEntry* FindSection(std::string_view section) const;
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
    mutable TProbeTable<TSectionEntry> FSections;
    mutable TProbeTable<TKeyEntry> FKeys;
    mutable bool FTablesBuilt = false;
};

} // namespace karbules
