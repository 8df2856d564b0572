#include "IndexFile.h"

#include "AtomicFile.h"
#include "LineReader.h"
#include "PickCache.h"

#include <charconv>
#include <optional>

namespace karbules {

namespace {
constexpr std::size_t PieceBytes = 64 * 1024;
}

std::string IndexFileName(const std::string& karbuleFile) {
    return karbuleFile + ".ndx";
}

TIndexResult CreateIndex(const std::string& karbuleFile) {
    TIndexResult result;
    result.IndexFile = IndexFileName(karbuleFile);
    TLineReader reader(karbuleFile);
    // The writer is made at the first separator, so that a file without
    // any leaves nothing behind.
    std::optional<TAtomicFileWriter> writer;
    // Numbers are gathered here and handed over in large pieces.
    std::string pending;
    char number[24];
    // The same pass yields the marks that later picks seek by.
    TLineMarks marks;
    marks.Identity = TFileIdentity::Of(reader.Status());
    marks.Lines = reader.ScanLines(
        0,
        [&](std::uint64_t line) {
            char* end = std::to_chars(number, number + sizeof number - 2, line).ptr;
            *end++ = '\r';
            *end++ = '\n';
            pending.append(number, end);
            ++result.Separators;
            if (pending.size() < PieceBytes) return;
            if (!writer) writer.emplace(result.IndexFile, "Cannot create file");
            writer->Write(pending);
            pending.clear();
        },
        [&](std::uint64_t, std::uint64_t mark) { marks.Marks.push_back(mark); });
    if (result.Separators == 0) return result;
    if (!writer) writer.emplace(result.IndexFile, "Cannot create file");
    writer->Write(pending);
    writer->Commit();
    if (!marks.Identity.ChangedLately()) {
        TPickCache cache = LoadPickCache(karbuleFile, result.IndexFile);
        marks.Known = true;
        cache.Karbule = std::move(marks);
        StorePickCache(cache);
    }
    return result;
}

std::string NotAKarbuleFileText(const std::string& karbuleFile) {
    return "The file\r" + karbuleFile + "\rdon't appear to be a karbule file";
}

std::string CreatedIndexesText(int count) {
    return "Created " + std::to_string(count) + " indexes successfully";
}

} // namespace karbules
