#include "pick/Picking.h"

#include "format/LineReader.h"
#include "os/Files.h"
#include "os/SafeFile.h"
#include "pick/KarbuleTexts.h"
#include "pick/PickCache.h"
#include "pick/StaleIndex.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace karbules {

namespace {

const std::string IndexKey = "Index";
const std::string RoundKey = "Round";

std::int64_t CumulativeValue(const TFileList& list, std::size_t i, const std::string& iniFileName) {
    const auto value = ParseInt64(list.CumulativeValues[i]);
    if (!value)
        throw EKarbuleError(
            FormatText(TranslateCore("'%s' is not a valid integer value (Value%s in %s)"),
                       {QuoteStart(list.CumulativeValues[i]), std::to_string(i), iniFileName}));
    return *value;
}

std::int64_t SeparatorLine(const std::string& line, std::int32_t at, const std::string& indexFile) {
    const auto value = ParseInt64(line);
    // An index line holds digits only: a sign is no line of ours.
    if (!value || *value < 0)
        throw EKarbuleError(
            FormatText(TranslateCore("'%s' is not a valid line number (line %s of %s)"),
                       {QuoteStart(line), std::to_string(at + 1), indexFile}));
    return *value;
}

} // namespace

std::string Rot13(std::string text) {
    for (char& c : text) {
        if ((c >= 'A' && c <= 'M') || (c >= 'a' && c <= 'm'))
            c = static_cast<char>(c + 13);
        else if ((c >= 'N' && c <= 'Z') || (c >= 'n' && c <= 'z'))
            c = static_cast<char>(c - 13);
    }
    return text;
}

bool IsRot13File(const std::string& karbuleFile) {
    return karbuleFile.size() >= 2 &&
           SameTextAscii(karbuleFile.substr(karbuleFile.size() - 2), "-o");
}

TFileList Rot13Files(const TFileList& list) {
    TFileList cut;
    std::int64_t previous = 0;
    std::int64_t sum = 0;
    bool weighed = true;
    for (std::size_t i = 0; i < list.IndexFiles.size(); ++i) {
        const auto value = ParseInt64(list.CumulativeValues[i]);
        std::int64_t weight = 0;
        // A value out of range makes the weights unreadable, as a missing one.
        weighed = weighed && value && !__builtin_sub_overflow(*value, previous, &weight);
        if (value) previous = *value;
        if (!IsRot13File(RemoveExt(list.IndexFiles[i]))) continue;
        weighed = weighed && !__builtin_add_overflow(sum, weight, &sum);
        cut.IndexFiles.push_back(list.IndexFiles[i]);
        cut.CumulativeValues.push_back(std::to_string(sum));
    }
    weighed = weighed && sum > 0 && sum <= std::numeric_limits<std::int32_t>::max();
    cut.TotalKarbules = weighed ? static_cast<std::int32_t>(sum) : -1;
    return cut;
}

int ChooseIndexPosition(const TFileList& list, bool pondered, TRandom& random,
                        const std::string& iniFileName) {
    const auto count = static_cast<std::int32_t>(list.IndexFiles.size());
    if (!pondered || list.TotalKarbules < 0) return random.Below(count);
    // r goes to the position after the last value not above it, so each
    // position takes exactly as many draws as its weight: position i takes
    // r from value i - 1 up to value i, the latter left out.
    // Nothing to weigh: the first position, as a draw of 0 always gave.
    if (list.TotalKarbules == 0) return 0;
    const std::int64_t r = random.Below(list.TotalKarbules);
    int b = 0;
    for (std::size_t i = 0; i < list.CumulativeValues.size(); ++i)
        if (CumulativeValue(list, i, iniFileName) <= r) b = static_cast<int>(i) + 1;
    if (b >= count)
        throw EKarbuleError(FormatText(TranslateCore("The cumulative values in %s end below "
                                                     "\"Total karbules\"; select the karbule "
                                                     "files again"),
                                       {iniFileName}));
    return b;
}

TProgress ProgressInRange(TProgress progress, std::size_t indexLines) {
    if (progress.Index < -1) progress.Index = -1;
    if (progress.Round < 0 || progress.Round >= Rounds) progress.Round = 0;
    while (progress.Index >= 0 && static_cast<std::size_t>(progress.Index) >= indexLines) {
        progress.Round = (progress.Round + 1) % Rounds;
        progress.Index = progress.Round;
    }
    return progress;
}

TProgress Advance(TProgress shown, std::size_t indexLines) {
    TProgress next = shown;
    const std::int64_t following = shown.Index == -1 ? 0 : std::int64_t(shown.Index) + Rounds;
    // The stored position is a 32-bit number: a walk cannot go further.
    if (following > std::numeric_limits<std::int32_t>::max() &&
        static_cast<std::uint64_t>(following) < indexLines)
        throw EKarbuleError(FormatText(
            TranslateCore(
                "An index file of %s lines is too long: the walk can store no position past %s"),
            {std::to_string(indexLines),
             std::to_string(std::numeric_limits<std::int32_t>::max())}));
    next.Index = static_cast<std::int32_t>(
        std::min<std::int64_t>(following, std::numeric_limits<std::int32_t>::max()));
    if (static_cast<std::uint64_t>(following) >= indexLines) {
        next.Round = (shown.Round + 1) % Rounds;
        next.Index = next.Round;
    }
    return next;
}

namespace {

// Whether `name` leads to a file that exists and is not karbuleFile.
bool NamesAnotherFile(const std::string& name, const std::string& karbuleFile) {
    std::error_code error;
    const TFileStatus other = os::StatusOf(name, error);
    if (error) return false;
    const TFileStatus own = os::StatusOf(karbuleFile, error);
    return error || other.Identity.Device != own.Identity.Device ||
           other.Identity.Inode != own.Identity.Inode;
}

} // namespace

std::string ProgressSection(const TIniFile& ini, const std::string& karbuleFile) {
    if (ProgressMatch == TSectionMatch::AnyCase || ini.HasExactSection(karbuleFile))
        return karbuleFile;
    const auto other = ini.SectionAnyCase(karbuleFile);
    if (!other || NamesAnotherFile(*other, karbuleFile)) return karbuleFile;
    return *other;
}

TProgress ReadProgress(const TIniFile& ini, const std::string& karbuleFile) {
    const std::string section = ProgressSection(ini, karbuleFile);
    return {ini.ReadInteger(section, IndexKey, -1, ProgressMatch),
            ini.ReadInteger(section, RoundKey, 0, ProgressMatch)};
}

namespace {

// The lines from where the reader stands up to the next separator.
TStringList ReadKarbuleLines(TLineReader& reader, bool rot13) {
    TStringList lines;
    std::string line;
    while (reader.ReadLine(line)) {
        if (line == "%") break;
        lines.push_back(rot13 ? Rot13(line) : line);
    }
    return lines;
}

// Every line of the file from its start: its count and its marks.
TLineMarks ScanMarks(TLineReader& reader) {
    TLineMarks marks;
    reader.MoveToMark(0, 0);
    marks.Known = true;
    marks.Identity = TFileIdentity::Of(reader.Status());
    marks.Lines = reader.ScanLines(
        0, [](std::uint64_t) {},
        [&](std::uint64_t, std::uint64_t mark) { marks.Marks.push_back(mark); });
    return marks;
}

// Stands the reader on line `line` through the nearest mark before it;
// false when the file ends first.
bool GoToLine(TLineReader& reader, const TLineMarks& marks, std::uint64_t line) {
    const std::size_t i =
        std::min<std::uint64_t>(line / TLineReader::MarkEvery, marks.Marks.size() - 1);
    if (!reader.MoveToMark(marks.Marks[i], i * TLineReader::MarkEvery)) return false;
    const std::uint64_t skip = line - i * TLineReader::MarkEvery;
    return reader.SkipLines(skip) == skip;
}

// Reads line `line` into text; false when there is none. A line longer
// than maxLine bytes is refused.
bool ReadLineAt(TLineReader& reader, const TLineMarks& marks, std::uint64_t line, std::string& text,
                std::size_t maxLine = MaxLineBytes) {
    text.clear();
    return GoToLine(reader, marks, line) && reader.ReadLine(text, maxLine);
}

// Leaves the reader after line `separator`, as dropping separator + 1 lines
// from the top would; true when that line is exactly "%".
bool PassSeparator(TLineReader& reader, const TLineMarks& marks, std::uint64_t separator) {
    std::string line;
    return ReadLineAt(reader, marks, separator, line) && line == "%";
}

// The index's line count, and the text of line `wanted` (if not negative).
// Stale or wrong marks are found out and rebuilt; dirty tells that the
// cache changed.
std::uint64_t ReadIndex(TLineReader& index, TLineMarks& marks, bool& dirty, std::int32_t wanted,
                        std::string& line) {
    if (!marks.Fits(index.Status())) {
        marks = ScanMarks(index);
        dirty = true;
    }
    if (wanted < 0 || static_cast<std::uint64_t>(wanted) >= marks.Lines) return marks.Lines;
    // An index line holds one number; a longer one is a damaged file.
    const auto at = static_cast<std::uint64_t>(wanted);
    if (ReadLineAt(index, marks, at, line, MaxIndexLineBytes) && ParseInt64(line))
        return marks.Lines;
    if (!dirty) {
        marks = ScanMarks(index);
        dirty = true;
        ReadLineAt(index, marks, at, line, MaxIndexLineBytes);
    }
    return marks.Lines;
}

enum class TSeparatorPass { Passed, PastEnd, NoSeparator };

// Reads line `separator` from the top, leaving the reader after it.
TSeparatorPass PassSeparatorFromTop(TLineReader& karbule, std::uint64_t separator,
                                    std::uint64_t& lines) {
    karbule.MoveToMark(0, 0);
    lines = karbule.SkipLines(separator);
    std::string line;
    if (lines < separator || !karbule.ReadLine(line)) return TSeparatorPass::PastEnd;
    return line == "%" ? TSeparatorPass::Passed : TSeparatorPass::NoSeparator;
}

// Stands the karbule reader after the separator on line `separator`. PastEnd,
// with the file's number of lines in `lines`, when the file has no such
// line; NoSeparator when that line is no "%".
TSeparatorPass PassSeparatorLine(TLineReader& karbule, TLineMarks& marks, bool& dirty,
                                 std::uint64_t separator, std::uint64_t& lines) {
    if (marks.Fits(karbule.Status())) {
        lines = marks.Lines;
        if (separator >= lines) return TSeparatorPass::PastEnd;
        if (PassSeparator(karbule, marks, separator)) return TSeparatorPass::Passed;
    }
    // Marks that lead elsewhere than a separator are never trusted again.
    marks = TLineMarks{};
    if (TFileIdentity::Of(karbule.Status()).ChangedLately())
        return PassSeparatorFromTop(karbule, separator, lines);
    marks = ScanMarks(karbule);
    dirty = true;
    lines = marks.Lines;
    if (separator >= lines) return TSeparatorPass::PastEnd;
    return PassSeparator(karbule, marks, separator) ? TSeparatorPass::Passed
                                                    : TSeparatorPass::NoSeparator;
}

// The separators' line numbers as the open index holds them, in order.
std::vector<std::int64_t> ReadSeparators(TLineReader& reader) {
    reader.MoveToMark(0, 0);
    std::vector<std::int64_t> separators;
    std::string line;
    for (std::int32_t at = 0; reader.ReadLine(line, MaxIndexLineBytes); ++at)
        separators.push_back(SeparatorLine(line, at, reader.Path()));
    return separators;
}

// The separators' line numbers, for the walk past places that hold
// nothing. The few that a walk usually needs (a file that ends in "%" has
// one such place) are read one by one through the index's marks; past
// that, the whole index at once, so that a file of many empty places costs
// one reading of it, not one a place.
class TIndexSeparators {
public:
    TIndexSeparators(TLineReader& index, TLineMarks& marks, bool& dirty, std::uint64_t lines)
        : FIndex(index), FMarks(marks), FDirty(dirty), FLines(lines) {}

    std::size_t Size() const { return static_cast<std::size_t>(FLines); }

    std::int64_t At(std::size_t k) {
        const auto at = static_cast<std::int32_t>(k);
        if (FAll.empty() && ++FReads > MaxSingleReads) FAll = ReadSeparators(FIndex);
        // A line the index no longer has is refused as an empty one would be.
        if (!FAll.empty()) return k < FAll.size() ? FAll[k] : SeparatorLine({}, at, FIndex.Path());
        std::string line;
        ReadIndex(FIndex, FMarks, FDirty, at, line);
        return SeparatorLine(line, at, FIndex.Path());
    }

    // Whether the place of the walk at `index` (-1: the top of the file)
    // holds nothing by the index alone: another separator follows at once.
    // Whether the place after the last separator holds text only the
    // karbule file tells.
    bool KnownEmpty(std::int32_t index) {
        if (index < 0) return Size() > 0 && At(0) == 0;
        const auto k = static_cast<std::size_t>(index);
        return k + 1 < Size() && At(k + 1) == At(k) + 1;
    }

private:
    static constexpr int MaxSingleReads = 64;

    TLineReader& FIndex;
    TLineMarks& FMarks;
    bool& FDirty;
    std::uint64_t FLines;
    int FReads = 0;
    std::vector<std::int64_t> FAll;
};

// An index line that leads past the end of its karbule file: the file
// changed in a way its times did not show, or the index was made for
// another file. Showing nothing would hide that.
[[noreturn]] void RaiseIndexMisfit(const std::string& indexFile, const std::string& karbuleFile,
                                   std::int32_t at, std::int64_t separator, std::uint64_t lines) {
    throw EKarbuleError(FormatText(
        TranslateCore("The index file %1$s no longer fits its karbule file %2$s: line %3$s of the "
                      "index leads to line %4$s, past the end of the file's %5$s lines; create "
                      "the index again (karbules-cli index %2$s, or File, Create indexes...)"),
        {indexFile, karbuleFile, std::to_string(at + 1), std::to_string(separator),
         std::to_string(lines)}));
}

// No place the index names holds text: the file holds none, or the index
// was made for what the file was before.
[[noreturn]] void RaiseNoText(const std::string& indexFile, const std::string& karbuleFile) {
    if (CountTexts(karbuleFile) == 0)
        throw EKarbuleError(FormatText(
            TranslateCore("The file %s doesn't appear to be a karbule file"), {karbuleFile}));
    throw EKarbuleError(FormatText(
        TranslateCore("The index file %1$s no longer fits its karbule file %2$s: none of the "
                      "karbules it names holds text; create the index again (karbules-cli "
                      "index %2$s, or File, Create indexes...)"),
        {indexFile, karbuleFile}));
}

// An index line that names a line of its karbule file that is no
// separator: the file was edited in a way its times did not show, or the
// index was made for another file. Thrown so that the pick can build the
// index again and try once more.
class ENoSeparator : public EKarbuleError {
public:
    using EKarbuleError::EKarbuleError;
};

[[noreturn]] void RaiseNoSeparator(const std::string& indexFile, const std::string& karbuleFile,
                                   std::int32_t at, std::int64_t separator) {
    throw ENoSeparator(FormatText(
        TranslateCore("The index file %1$s no longer fits its karbule file %2$s: line %3$s of the "
                      "index names line %4$s of the file, which is no separator; create the "
                      "index again (karbules-cli index %2$s, or File, Create indexes...)"),
        {indexFile, karbuleFile, std::to_string(at + 1), std::to_string(separator)}));
}

TPickResult PickFromIndexFile(const TIniFile& ini, const std::string& indexFile,
                              TUsableIndex usable);

// The pick from one chosen index file; an index line that names no
// separator has the index built again once, when it may be, and the pick
// made again from it.
TPickResult PickCheckingSeparator(const TIniFile& ini, const std::string& indexFile) {
    std::optional<TUsableIndex> rebuilt;
    try {
        // Only the chosen file's index is checked: the choice weighs the
        // files by the settings file's values, not by their indexes.
        return PickFromIndexFile(ini, indexFile, UsableIndex(indexFile));
    } catch (const ENoSeparator&) {
        rebuilt = RebuildIndex(indexFile);
        if (!rebuilt) throw;
    }
    return PickFromIndexFile(ini, indexFile, std::move(*rebuilt));
}

} // namespace

TStringList ReadKarbule(const std::string& karbuleFile, std::int64_t separatorLine, bool rot13) {
    TLineReader reader(karbuleFile);
    if (separatorLine >= 0) reader.SkipLines(static_cast<std::uint64_t>(separatorLine) + 1);
    return ReadKarbuleLines(reader, rot13);
}

TPickResult PickKarbule(const std::string& iniFileName, const TFileList& list, bool pondered,
                        TRandom& random) {
    if (list.IndexFiles.empty()) throw EKarbuleError(TranslateCore(NoKarbuleFilesText));
    return PickKarbule(TIniFile(iniFileName), list, pondered, random);
}

TPickResult PickKarbule(const TIniFile& ini, const TFileList& list, bool pondered,
                        TRandom& random) {
    if (list.IndexFiles.empty()) throw EKarbuleError(TranslateCore(NoKarbuleFilesText));
    RemoveAbandonedPickCacheFiles();
    const std::string& iniFileName = ini.FileName();
    const int b = ChooseIndexPosition(list, pondered, random, iniFileName);
    const std::string& indexFile = list.IndexFiles[static_cast<std::size_t>(b)];
    if (indexFile.find('\0') != std::string::npos)
        throw EKarbuleError(FormatText(TranslateCore("File%s in %s is no file name: it holds a "
                                                     "byte 0x00; select the karbule files again"),
                                       {std::to_string(b), iniFileName}));
    return PickCheckingSeparator(ini, indexFile);
}

namespace {

TPickResult PickFromIndexFile(const TIniFile& ini, const std::string& indexFile,
                              TUsableIndex usable) {
    TPickResult result;
    result.KarbuleFile = RemoveExt(indexFile);
    const TProgress stored = ReadProgress(ini, result.KarbuleFile);

    // The cache takes both files' line marks, so that the index line and the
    // karbule are reached from the nearest mark instead of from the top.
    TPickCache& cache = usable.Cache;
    bool dirty = false;
    TLineReader index(usable.IndexFile, TTextEnd::AtNul);
    std::string indexLine;
    const std::uint64_t indexLines = ReadIndex(index, cache.Index, dirty, stored.Index, indexLine);
    if (indexLines == 0)
        throw EKarbuleError(
            FormatText(TranslateCore("The index file %s holds no lines"), {usable.IndexFile}));
    result.Shown = ProgressInRange(stored, indexLines);
    if (result.Shown.Index >= 0 && result.Shown.Index != stored.Index)
        ReadIndex(index, cache.Index, dirty, result.Shown.Index, indexLine);
    const std::int64_t separator =
        result.Shown.Index == -1 ? -1
                                 : SeparatorLine(indexLine, result.Shown.Index, usable.IndexFile);

    TLineReader karbule(result.KarbuleFile);
    const bool rot13 = IsRot13File(result.KarbuleFile);
    // The karbule after the separator on line `after` (-1: the top).
    const auto readAfter = [&](std::int64_t after) {
        if (after < 0) return ReadKarbuleLines(karbule, rot13);
        std::uint64_t karbuleLines = 0;
        const TSeparatorPass pass = PassSeparatorLine(
            karbule, cache.Karbule, dirty, static_cast<std::uint64_t>(after), karbuleLines);
        if (pass != TSeparatorPass::Passed) {
            if (dirty) StorePickCache(cache);
            if (pass == TSeparatorPass::NoSeparator)
                RaiseNoSeparator(usable.IndexFile, result.KarbuleFile, result.Shown.Index, after);
            RaiseIndexMisfit(usable.IndexFile, result.KarbuleFile, result.Shown.Index, after,
                             karbuleLines);
        }
        return ReadKarbuleLines(karbule, rot13);
    };
    std::uint64_t places = indexLines;
    result.Lines = readAfter(separator);
    if (result.Lines.empty()) {
        // A place that holds nothing takes its turn and the walk goes on to
        // the next that holds text. A trailing "%" leaves one such place in
        // a file: the index lines the walk needs are read as it meets them.
        TIndexSeparators separators(index, cache.Index, dirty, indexLines);
        places = separators.Size();
        if (places == 0)
            throw EKarbuleError(
                FormatText(TranslateCore("The index file %s holds no lines"), {usable.IndexFile}));
        // One turn more than there are places reaches every place.
        for (std::uint64_t turn = 0; result.Lines.empty() && turn <= places; ++turn) {
            result.Shown = ProgressInRange(Advance(result.Shown, places), places);
            if (separators.KnownEmpty(result.Shown.Index)) continue;
            result.Lines = readAfter(separators.At(static_cast<std::size_t>(result.Shown.Index)));
        }
        // A file whose one text stands above its first separator, as "text"
        // then "%": that text is each pass of the walk, not nothing.
        if (result.Lines.empty() && !separators.KnownEmpty(-1)) {
            karbule.MoveToMark(0, 0);
            result.Lines = readAfter(-1);
            result.Shown.Index = -1;
        }
        if (result.Lines.empty()) {
            if (dirty) StorePickCache(cache);
            RaiseNoText(usable.IndexFile, result.KarbuleFile);
        }
    }
    if (dirty) StorePickCache(cache);
    result.Next = Advance(result.Shown, places);
    return result;
}

} // namespace

void StoreProgress(const std::string& iniFileName, const TPickResult& pick) {
    TIniFile ini(iniFileName);
    StoreProgress(ini, pick);
}

void StoreProgress(TIniFile& ini, const TPickResult& pick) {
    // Only the walk moves: lost in a crash, one karbule is shown again, so
    // the folder is not synced.
    ini.Update(
        [&](TIniFile& w) {
            w.WriteInteger(pick.KarbuleFile, IndexKey, pick.Next.Index, ProgressMatch);
            w.WriteInteger(pick.KarbuleFile, RoundKey, pick.Next.Round, ProgressMatch);
        },
        TFolderSync::No);
}

} // namespace karbules
