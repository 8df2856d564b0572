#include "pick/IndexFile.h"

#include "format/LineReader.h"
#include "pick/KarbuleTexts.h"
#include "pick/PickCache.h"
#include "store/AtomicFile.h"
#include "text/Translate.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace karbules {

namespace {
// Each file of a batch stays open until the batch is synced: well within
// the usual limit of open files.
constexpr std::size_t BatchFiles = 256;
constexpr std::size_t BlockBytes = 64 * 1024;
constexpr std::size_t MaxNumberBytes = 22; // 20 digits, CR, LF

// The separators' line numbers, each with its CR LF, made from the one
// before by adding the difference in decimal: they rise by a few lines at a
// time, so that is a digit or two of work where formatting each number
// anew is a division per digit.
class TRisingNumbers {
public:
    TRisingNumbers() {
        std::memset(FText, '0', sizeof FText);
        FText[Digits] = '\r';
        FText[Digits + 1] = '\n';
    }

    // Writes value, which is not below the one before, and CR LF at out;
    // always copies MaxNumberBytes, so out must have room for that many.
    char* Append(std::uint64_t value, char* out) {
        Add(value - FValue);
        FValue = value;
        std::memcpy(out, FText + Digits - FLength, MaxNumberBytes);
        return out + FLength + 2;
    }

private:
    static constexpr int Digits = 20; // enough for any 64-bit number

    void Add(std::uint64_t difference) {
        int at = Digits - 1;
        unsigned carry = 0;
        for (; difference != 0 || carry != 0; --at) {
            const unsigned digit = static_cast<unsigned>(FText[at] - '0') +
                                   static_cast<unsigned>(difference % 10) + carry;
            difference /= 10;
            carry = digit >= 10 ? 1 : 0;
            FText[at] = static_cast<char>('0' + digit - 10 * carry);
        }
        FLength = std::max(FLength, Digits - 1 - at);
    }

    // The digits right-aligned in [0, Digits), then CR LF, then room for
    // the fixed-size copy to read past them.
    char FText[Digits + MaxNumberBytes];
    int FLength = 1; // "0"
    std::uint64_t FValue = 0;
};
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

TBuiltIndex BuildIndex(const std::string& karbuleFile, const std::string& indexFile) {
    TBuiltIndex built;
    built.result.IndexFile = indexFile;
    TLineReader reader(karbuleFile);
    // Numbers are formatted into a block that goes to the writer whole; the
    // writer is made at the first block, so that a file without separators
    // leaves nothing behind.
    std::unique_ptr<char[]> block(new char[BlockBytes]);
    std::size_t used = 0;
    const auto flush = [&] {
        if (!built.writer)
            built.writer = std::make_unique<TAtomicFileWriter>(built.result.IndexFile,
                                                               N_("Cannot create file"));
        built.writer->Write(std::string_view(block.get(), used));
        used = 0;
    };
    // The same pass yields the marks that later picks seek by. The identity
    // is the one the file had when opened: any later change shows in it.
    built.marks.Identity = TFileIdentity::Of(reader.Status());
    TRisingNumbers numbers;
    TTextPlaces places;
    std::uint64_t texts = 0;
    const auto countText = [&](std::int64_t) { ++texts; };
    built.marks.Lines = reader.ScanLines(
        0,
        [&](std::uint64_t line) {
            if (used + MaxNumberBytes > BlockBytes) flush();
            used = static_cast<std::size_t>(numbers.Append(line, block.get() + used) - block.get());
            ++built.result.Separators;
            places.Separator(line, countText);
        },
        [&](std::uint64_t, std::uint64_t mark) { built.marks.Marks.push_back(mark); });
    places.End(built.marks.Lines, countText);
    // Separators alone hold no karbule: such a file is not indexed either,
    // and what was written of it goes with the writer.
    if (texts == 0) {
        built.writer.reset();
        built.result.Separators = 0;
    }
    if (built.result.Separators > 0) flush();
    return built;
}

// Records what the index was built from, so that a later change of the
// karbule file is seen whatever its times say, and keeps the karbule file's
// marks (not when it changed lately). The index itself was just written, so
// its own marks are not known yet.
void RememberBuild(const std::string& karbuleFile, TBuiltIndex& built) {
    if (!built.writer) return;
    const TFileIdentity& identity = built.marks.Identity;
    TPickCache cache = LoadPickCache(karbuleFile, built.result.IndexFile);
    // Indexing an unchanged file again finds both already kept.
    const bool marksKept = cache.Karbule.Known && cache.Karbule.Identity == identity;
    if (marksKept && cache.Origin.Known && cache.Origin.Karbule == identity) return;
    cache.Origin = {true, identity};
    if (!marksKept && !identity.ChangedLately()) {
        built.marks.Known = true;
        cache.Karbule = std::move(built.marks);
    }
    StorePickCache(cache);
}

} // namespace

TIndexResult CreateIndex(const std::string& karbuleFile) {
    return CreateIndex(karbuleFile, IndexFileName(karbuleFile));
}

TIndexResult CreateIndex(const std::string& karbuleFile, const std::string& indexFile) {
    TBuiltIndex built = BuildIndex(karbuleFile, indexFile);
    if (built.writer) built.writer->Commit();
    RememberBuild(karbuleFile, built);
    return built.result;
}

std::vector<TIndexResult>
CreateIndexes(const std::vector<std::string>& karbuleFiles,
              const std::function<void(const std::string&, const TIndexResult&)>& onEach) {
    // Many indexes go into few folders: each folder is looked through for
    // killed writes once, not once an index.
    const TSweepOncePerFolder sweep;
    std::vector<TIndexResult> results;
    std::vector<std::string> files;
    std::vector<TBuiltIndex> batch;
    const auto publish = [&] {
        std::vector<TAtomicFileWriter*> writers;
        for (auto& built : batch)
            if (built.writer) writers.push_back(built.writer.get());
        // One file waits for its own sync, not for every dirty file of the
        // file system as the batch's sync does.
        if (writers.size() == 1)
            writers.front()->Commit();
        else
            TAtomicFileWriter::CommitAll(writers);
        for (std::size_t i = 0; i < batch.size(); ++i)
            RememberBuild(files[i], batch[i]);
        batch.clear();
        files.clear();
    };
    for (const auto& file : karbuleFiles) {
        try {
            batch.push_back(BuildIndex(file, IndexFileName(file)));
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

} // namespace karbules
