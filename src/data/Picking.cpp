/*
 * Picks one karbule to show and works out where the next pick continues. PickKarbule chooses an
 * index file, reads the progress stored for its karbule file, takes the separator's line number
 * from that index line and reads the lines after it. The walk goes through an index in strides of
 * Rounds, and each round starts at the index line of its own number. An Index of -1 stands for the
 * karbule before the first separator. PickKarbule stores nothing itself: until StoreProgress
 * writes result.Next, the stored position stays the same.
 */
#include "Picking.h"

#include "IniFile.h"
#include "KarbuleError.h"
#include "LineReader.h"
#include "SafeFile.h"
#include "UsualFunctions.h"

#include <algorithm>
#include <limits>

namespace karbules {

namespace {

const std::string IndexKey = "Index";
const std::string RoundKey = "Round";

std::int64_t CumulativeValue(const TFileList& list, std::size_t i, const std::string& iniFileName) {
    const auto value = ParseInt64(list.CumulativeValues[i]);
    if (!value)
        throw EKarbuleError("'" + QuoteStart(list.CumulativeValues[i]) +
                            "' is not a valid integer value (Value" + std::to_string(i) + " in " +
                            iniFileName + ")");
    return *value;
}

std::int64_t SeparatorLine(const std::string& line, std::int32_t at, const std::string& indexFile) {
    const auto value = ParseInt64(line);
    if (!value)
        throw EKarbuleError("'" + QuoteStart(line) + "' is not a valid line number (line " +
                            std::to_string(at + 1) + " of " + indexFile + ")");
    return *value;
}

} // namespace

// The same call encodes and decodes: 'A' becomes 'N' and 'N' becomes 'A'. Bytes that are not ASCII
// letters stay as they are, so a "%" line reads the same either way.
std::string Rot13(std::string text) {
    for (char& c : text) {
        if ((c >= 'A' && c <= 'M') || (c >= 'a' && c <= 'm'))
            c = static_cast<char>(c + 13);
        else if ((c >= 'N' && c <= 'Z') || (c >= 'n' && c <= 'z'))
            c = static_cast<char>(c - 13);
    }
    return text;
}

// The length is tested first because size() - 2 would wrap around for a shorter name.
bool IsRot13File(const std::string& karbuleFile) {
    return karbuleFile.size() >= 2 &&
           SameTextAscii(karbuleFile.substr(karbuleFile.size() - 2), "-o");
}

int ChooseIndexPosition(const TFileList& list, bool pondered, TRandom& random,
                        const std::string& iniFileName) {
    const auto count = static_cast<std::int32_t>(list.IndexFiles.size());
    if (!pondered || list.TotalKarbules < 0) return random.Below(count);
    const std::int64_t r = random.Below(list.TotalKarbules);
    int b = 0;
    // b ends one past the last value below r: with values 10 and 30, an r of 10 gives 0 and an r
    // of 11 gives 1. The loop runs through all values, so a malformed one is reported even if it
    // lies behind the chosen file.
    for (std::size_t i = 0; i < list.CumulativeValues.size(); ++i)
        if (CumulativeValue(list, i, iniFileName) < r) b = static_cast<int>(i) + 1;
    if (b >= count)
        throw EKarbuleError("The cumulative values in " + iniFileName +
                            " end below \"Total karbules\"; select the karbule files again");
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

// Were Rounds 4, an index of 10 lines would be walked 0, 4, 8 and then, as 12 is past the end, on
// to Round 1 at Index 1. In a short index the new start may itself lie past the end;
// ProgressInRange corrects that at the next pick.
TProgress Advance(TProgress shown, std::size_t indexLines) {
    TProgress next = shown;
    const std::int64_t following = shown.Index == -1 ? 0 : std::int64_t(shown.Index) + Rounds;
    // The stored position is a 32-bit number: a walk cannot go further.
    if (following > std::numeric_limits<std::int32_t>::max() &&
        static_cast<std::uint64_t>(following) < indexLines)
        throw EKarbuleError("An index file of " + std::to_string(indexLines) +
                            " lines is too long: the walk can store no position past " +
                            std::to_string(std::numeric_limits<std::int32_t>::max()));
    // The limit only keeps the cast in range: a larger value that gets this far is past the end of
    // the index and is replaced below.
    next.Index = static_cast<std::int32_t>(
        std::min<std::int64_t>(following, std::numeric_limits<std::int32_t>::max()));
    if (static_cast<std::uint64_t>(following) >= indexLines) {
        next.Round = (shown.Round + 1) % Rounds;
        next.Index = next.Round;
    }
    return next;
}

// With nothing stored the walk begins at -1, the karbule at the very start of the file.
TProgress ReadProgress(const TIniFile& ini, const std::string& karbuleFile) {
    return {ini.ReadInteger(karbuleFile, IndexKey, -1), ini.ReadInteger(karbuleFile, RoundKey, 0)};
}

TStringList ReadKarbule(const std::string& karbuleFile, std::int64_t separatorLine, bool rot13) {
    TLineReader reader(karbuleFile);
    if (separatorLine >= 0) reader.SkipLines(static_cast<std::uint64_t>(separatorLine) + 1);
    TStringList lines;
    std::string line;
    while (reader.ReadLine(line)) {
        if (line == "%") break;
        lines.push_back(rot13 ? Rot13(line) : line);
    }
    return lines;
}

TPickResult PickKarbule(const std::string& iniFileName, const TFileList& list, bool pondered,
                        TRandom& random) {
    if (list.IndexFiles.empty()) throw EKarbuleError(NoKarbuleFilesText);
    TIniFile ini(iniFileName);
    const int b = ChooseIndexPosition(list, pondered, random, iniFileName);
    const std::string& indexFile = list.IndexFiles[static_cast<std::size_t>(b)];
    if (indexFile.find('\0') != std::string::npos)
        throw EKarbuleError("File" + std::to_string(b) + " in " + iniFileName +
                            " is no file name: it holds a byte 0x00; select the karbule files "
                            "again");
    TPickResult result;
    result.KarbuleFile = RemoveExt(indexFile);
    const TProgress stored = ReadProgress(ini, result.KarbuleFile);

    // The index is streamed, not held: one pass counts its lines and keeps
    // the one the stored progress names; a second is needed only when that
    // progress had to be brought back into the walk.
    std::string indexLine;
    // Index -1 names no index line, so the scan is asked for a number that no line will reach.
    const auto wanted = [](const TProgress& p) {
        return p.Index >= 0 ? static_cast<std::uint64_t>(p.Index) : UINT64_MAX;
    };
    const std::uint64_t indexLines =
        ScanStringList(indexFile, wanted(stored), &indexLine, MaxIndexLineBytes);
    if (indexLines == 0) throw EKarbuleError("The index file " + indexFile + " holds no lines");
    result.Shown = ProgressInRange(stored, indexLines);
    // A change of Round alone needs no second scan, as the line already kept is still the right
    // one.
    if (result.Shown.Index >= 0 && result.Shown.Index != stored.Index)
        ScanStringList(indexFile, wanted(result.Shown), &indexLine, MaxIndexLineBytes);
    const std::int64_t separator =
        result.Shown.Index == -1 ? -1 : SeparatorLine(indexLine, result.Shown.Index, indexFile);
    result.Lines = ReadKarbule(result.KarbuleFile, separator, IsRot13File(result.KarbuleFile));
    result.Status = "Showing a karbule from " + result.KarbuleFile;
    result.Next = Advance(result.Shown, indexLines);
    return result;
}

void StoreProgress(const std::string& iniFileName, const TPickResult& pick) {
    TIniFile ini(iniFileName);
    // Index and Round only make sense as a pair, so both are written in one update.
    ini.Update([&](TIniFile& w) {
        w.WriteInteger(pick.KarbuleFile, IndexKey, pick.Next.Index);
        w.WriteInteger(pick.KarbuleFile, RoundKey, pick.Next.Round);
    });
}

} // namespace karbules
