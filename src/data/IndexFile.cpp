#include "IndexFile.h"

#include "AtomicFile.h"
#include "LineReader.h"
#include "PickCache.h"

#include <charconv>
#include <memory>

namespace karbules {

namespace {
// Each file of a batch stays open until the batch is synced: well within
// the usual limit of open files.
constexpr std::size_t BatchFiles = 256;
constexpr std::size_t BlockBytes = 64 * 1024;
constexpr std::size_t MaxNumberBytes = 22; // 20 digits, CR, LF
} // namespace

std::string IndexFileName(const std::string& karbuleFile) {
    return karbuleFile + ".ndx";
}

namespace {

// One index written to its temporary file, not yet in place.
struct TBuiltIndex {
    TIndexResult result;
    std::unique_ptr<TAtomicFileWriter> writer; // none: no separators, nothing to write
    TLineMarks marks;
};

TBuiltIndex BuildIndex(const std::string& karbuleFile) {
    TBuiltIndex built;
    built.result.IndexFile = IndexFileName(karbuleFile);
    TLineReader reader(karbuleFile);
    // Numbers are formatted into a block that goes to the writer whole; the
    // writer is made at the first block, so that a file without separators
    // leaves nothing behind.
    std::unique_ptr<char[]> block(new char[BlockBytes]);
    std::size_t used = 0;
    const auto flush = [&] {
        if (!built.writer)
            built.writer =
                std::make_unique<TAtomicFileWriter>(built.result.IndexFile, "Cannot create file");
        built.writer->Write(std::string_view(block.get(), used));
        used = 0;
    };
    // The same pass yields the marks that later picks seek by.
    built.marks.Identity = TFileIdentity::Of(reader.Status());
    built.marks.Lines = reader.ScanLines(
        0,
        [&](std::uint64_t line) {
            if (used + MaxNumberBytes > BlockBytes) flush();
            char* end = std::to_chars(block.get() + used, block.get() + BlockBytes, line).ptr;
            *end++ = '\r';
            *end++ = '\n';
            used = static_cast<std::size_t>(end - block.get());
            ++built.result.Separators;
        },
        [&](std::uint64_t, std::uint64_t mark) { built.marks.Marks.push_back(mark); });
    if (built.result.Separators > 0) flush();
    return built;
}

// The index itself was just written, so only the karbule file's marks can
// be kept (and only when it has not changed lately).
void RememberMarks(const std::string& karbuleFile, TBuiltIndex& built) {
    if (!built.writer || built.marks.Identity.ChangedLately()) return;
    TPickCache cache = LoadPickCache(karbuleFile, built.result.IndexFile);
    // Indexing an unchanged file again finds its marks already kept.
    if (cache.Karbule.Known && cache.Karbule.Identity == built.marks.Identity) return;
    built.marks.Known = true;
    cache.Karbule = std::move(built.marks);
    StorePickCache(cache);
}

} // namespace

TIndexResult CreateIndex(const std::string& karbuleFile) {
    TBuiltIndex built = BuildIndex(karbuleFile);
    if (built.writer) built.writer->Commit();
    RememberMarks(karbuleFile, built);
    return built.result;
}

std::vector<TIndexResult>
CreateIndexes(const std::vector<std::string>& karbuleFiles,
              const std::function<void(const std::string&, const TIndexResult&)>& onEach) {
    std::vector<TIndexResult> results;
    std::vector<std::string> files;
    std::vector<TBuiltIndex> batch;
    const auto publish = [&] {
        std::vector<TAtomicFileWriter*> writers;
        for (auto& built : batch)
            if (built.writer) writers.push_back(built.writer.get());
        TAtomicFileWriter::CommitAll(writers);
        for (std::size_t i = 0; i < batch.size(); ++i)
            RememberMarks(files[i], batch[i]);
        batch.clear();
        files.clear();
    };
    for (const auto& file : karbuleFiles) {
        try {
            batch.push_back(BuildIndex(file));
            files.push_back(file);
            results.push_back(batch.back().result);
            onEach(file, results.back());
        } catch (...) {
            // What was built before the failure is kept.
            if (files.size() < batch.size()) batch.pop_back();
            publish();
            throw;
        }
        if (batch.size() == BatchFiles) publish();
    }
    publish();
    return results;
}

std::string NotAKarbuleFileText(const std::string& karbuleFile) {
    return "The file\r" + karbuleFile + "\rdon't appear to be a karbule file";
}

std::string CreatedIndexesText(int count) {
    return "Created " + std::to_string(count) + " indexes successfully";
}

} // namespace karbules
