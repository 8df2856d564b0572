/*
 * Draws one random karbule by scanning every given file for its separator lines, choosing a file,
 * then choosing a place in it and reading from there. The scan finishes before the first random
 * draw, so one file without separators ends the whole pick. The separator lists and file names
 * grow in step, and one index serves both.
 */
#include "DirectPick.h"

#include "IndexFile.h"
#include "KarbuleError.h"
#include "LineReader.h"
#include "Picking.h"

#include <cstdint>

namespace karbules {

namespace {

// The line numbers of a file's separators, as its index would hold them.
std::vector<std::uint64_t> Separators(const std::string& karbuleFile) {
    std::vector<std::uint64_t> lines;
    TLineReader reader(karbuleFile);
    reader.ScanLines([&](std::uint64_t line, bool isSeparator) {
        if (isSeparator) lines.push_back(line);
    });
    return lines;
}

std::int32_t Below(TRandom& random, std::size_t count) {
    return random.Below(static_cast<std::int32_t>(count));
}

} // namespace

TDirectPick PickFromFiles(const std::vector<std::string>& karbuleFiles, bool pondered,
                          TRandom& random) {
    std::vector<std::vector<std::uint64_t>> separators;
    std::vector<std::string> files;
    std::size_t total = 0;
    for (const auto& file : karbuleFiles) {
        auto lines = Separators(file);
        if (lines.empty())
            throw EKarbuleError("The file " + file + " doesn't appear to be a karbule file");
        // n separators bound n + 1 karbules, as the text above the first one counts too.
        total += lines.size() + 1;
        separators.push_back(std::move(lines));
        files.push_back(file);
    }
    if (files.empty()) throw EKarbuleError("No karbule file to pick from");
    std::size_t chosen = 0;
    if (pondered) {
        // Every karbule alike: the top of the file and one after each separator.
        auto r = static_cast<std::size_t>(Below(random, total));
        // With 2 and 4 separators the files weigh 3 and 5 of 8: r = 4 passes the first file,
        // leaving r = 1 and chosen = 1.
        while (r >= separators[chosen].size() + 1) {
            r -= separators[chosen].size() + 1;
            ++chosen;
        }
    } else {
        chosen = static_cast<std::size_t>(Below(random, files.size()));
    }
    const auto& lines = separators[chosen];
    const auto at = Below(random, lines.size() + 1);
    // -1 stands for the top of the file; at = 3 takes the third separator, lines[2].
    const std::int64_t separator = at == 0 ? -1 : static_cast<std::int64_t>(lines[at - 1]);
    return {ReadKarbule(files[chosen], separator, IsRot13File(files[chosen])), files[chosen]};
}

} // namespace karbules
