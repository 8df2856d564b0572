#include "pick/DirectPick.h"

#include "format/LineReader.h"
#include "pick/Picking.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

namespace karbules {

namespace {

// The line numbers of a file's separators, as its index would hold them.
std::vector<std::uint64_t> Separators(const std::string& karbuleFile) {
    std::vector<std::uint64_t> lines;
    TLineReader reader(karbuleFile);
    reader.ScanLines(
        0, [&](std::uint64_t line) { lines.push_back(line); }, [](std::uint64_t, std::uint64_t) {});
    return lines;
}

// The karbule after the separator on line `separator` (-1: the top),
// which must still be one: the file may have changed since it was scanned.
TStringList ReadAfterSeparator(const std::string& karbuleFile, std::int64_t separator) {
    const bool rot13 = IsRot13File(karbuleFile);
    if (separator < 0) return ReadKarbule(karbuleFile, -1, rot13);
    TLineReader reader(karbuleFile);
    std::string line;
    if (reader.SkipLines(static_cast<std::uint64_t>(separator)) !=
            static_cast<std::uint64_t>(separator) ||
        !reader.ReadLine(line) || line != "%")
        throw EKarbuleError(
            FormatText(TranslateCore("The file %s changed while karbules were drawn from it: "
                                     "line %s is no separator any more; try again"),
                       {karbuleFile, std::to_string(separator)}));
    TStringList lines;
    while (reader.ReadLine(line) && line != "%")
        lines.push_back(rot13 ? Rot13(line) : line);
    return lines;
}

std::size_t Below(TRandom& random, std::size_t count) {
    return static_cast<std::size_t>(random.Below(static_cast<std::int32_t>(count)));
}

} // namespace

TDirectPicker::TDirectPicker(std::vector<std::string> karbuleFiles)
    : FFiles(std::move(karbuleFiles)) {
    if (FFiles.empty()) throw EKarbuleError(TranslateCore("No karbule file to pick from"));
    for (const auto& file : FFiles) {
        auto lines = Separators(file);
        if (lines.empty())
            throw EKarbuleError(FormatText(
                TranslateCore("The file %s doesn't appear to be a karbule file"), {file}));
        // The top of the file and one karbule after each separator.
        FKarbules += lines.size() + 1;
        FSeparators.push_back(std::move(lines));
    }
}

TDirectPick TDirectPicker::Pick(bool pondered, TRandom& random) const {
    std::size_t chosen = 0;
    if (pondered) {
        std::size_t r = Below(random, FKarbules);
        while (r >= FSeparators[chosen].size() + 1) {
            r -= FSeparators[chosen].size() + 1;
            ++chosen;
        }
    } else {
        chosen = Below(random, FFiles.size());
    }
    const auto& lines = FSeparators[chosen];
    const std::size_t at = Below(random, lines.size() + 1);
    const std::int64_t separator = at == 0 ? -1 : static_cast<std::int64_t>(lines[at - 1]);
    const std::string& file = FFiles[chosen];
    return {ReadAfterSeparator(file, separator), file};
}

} // namespace karbules
