/*
 * Draws random karbules directly from their source files. The constructor scans each file once and
 * keeps only the separator positions, so a pick opens the chosen file again and reads the text
 * from there. Because the file may have changed in between, the separator is checked again before
 * its text is used.
 */
#include "pick/DirectPick.h"

#include "format/LineReader.h"
#include "pick/KarbuleTexts.h"
#include "pick/Picking.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

namespace karbules {

namespace {

// The karbule after the separator on line `separator` (-1: the top),
// which must still be one: the file may have changed since it was scanned.
TStringList ReadAfterSeparator(const std::string& karbuleFile, std::int64_t separator) {
    const bool rot13 = IsRot13File(karbuleFile);
    if (separator < 0) return ReadKarbule(karbuleFile, -1, rot13);
    TLineReader reader(karbuleFile);
    std::string line;
    // For separator 7, seven lines are skipped and the eighth must be exactly "%"; a file that has
    // become too short fails here too.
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

// The count is never 0 here, since the constructor refuses an empty file list and files without
// texts.
std::size_t Below(TRandom& random, std::size_t count) {
    return static_cast<std::size_t>(random.Below(static_cast<std::int32_t>(count)));
}

} // namespace

TDirectPicker::TDirectPicker(std::vector<std::string> karbuleFiles)
    : FFiles(std::move(karbuleFiles)) {
    if (FFiles.empty()) throw EKarbuleError(TranslateCore("No karbule file to pick from"));
    for (const auto& file : FFiles) {
        TKarbuleTexts texts = FindTexts(file);
        if (texts.Separators == 0 || texts.After.empty())
            throw EKarbuleError(FormatText(
                TranslateCore("The file %s doesn't appear to be a karbule file"), {file}));
        FKarbules += texts.After.size();
        // One entry per file in the same order, so one index serves both FFiles and FTexts.
        FTexts.push_back(std::move(texts.After));
    }
}

TDirectPick TDirectPicker::Pick(bool pondered, TRandom& random) const {
    std::size_t chosen = 0;
    if (pondered) {
        // With 3 and 5 texts, a draw of 4 passes the first file, leaves 1 and stops at the second.
        // The draw stays below the sum of the sizes, so the loop cannot run past the last file.
        std::size_t r = Below(random, FKarbules);
        while (r >= FTexts[chosen].size()) {
            r -= FTexts[chosen].size();
            ++chosen;
        }
    } else {
        chosen = Below(random, FFiles.size());
    }
    const auto& texts = FTexts[chosen];
    const std::int64_t separator = texts[Below(random, texts.size())];
    const std::string& file = FFiles[chosen];
    return {ReadAfterSeparator(file, separator), file};
}

} // namespace karbules
