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
        const std::uint64_t difference = value - FValue;
        FValue = value;
        // Most steps change the last digit alone.
        char& last = FText[Digits - 1];
        if (difference < static_cast<std::uint64_t>('9' - last) + 1)
            last = static_cast<char>(last + static_cast<char>(difference));
        else
            Add(difference);
        std::memcpy(out, FText + Digits - FLength, MaxNumberBytes);
        return out + FLength + 2;
    }

private:
    static constexpr int Digits = 20; // enough for any 64-bit number

    void Add(std::uint64_t difference) {
        if (difference < 10) {
            CarryOneDigit(static_cast<unsigned>(difference));
            return;
        }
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

    // A step of one digit that carries: no division, the nines before it
    // turn to zeros. A 64-bit number has fewer than Digits nines.
    void CarryOneDigit(unsigned step) {
        int at = Digits - 1;
        FText[at] = static_cast<char>(FText[at] + static_cast<char>(step) - 10);
        for (--at; FText[at] == '9'; --at)
            FText[at] = '0';
        ++FText[at];
        FLength = std::max(FLength, Digits - at);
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

// One index written to its temporary file, not yet in place, with the
// marks of both files that later picks seek by.
struct TBuiltIndex {
    TIndexResult result;
    std::unique_ptr<TAtomicFileWriter> writer; // none: no separators, nothing to write
    TLineMarks marks;
    TLineMarks indexMarks; // its identity is known only once it is in place
};

// The marks a scan of the index would find, made from the lengths of the
// lines written: line i * MarkEvery starts after the CR LF before it, and
// its mark stands between that CR and LF, as a scan sets it.
class TIndexMarks {
public:
    explicit TIndexMarks(TLineMarks& marks) : FMarks(marks) {}

    void Line(std::size_t bytes) {
        if (FMarks.Lines % TLineReader::MarkEvery == 0) MarkLineStart();
        ++FMarks.Lines;
        FWritten += bytes;
    }
    // A scan also marks the end when the count of lines is a multiple.
    void End() {
        if (FMarks.Lines > 0 && FMarks.Lines % TLineReader::MarkEvery == 0) MarkLineStart();
    }

private:
    // Once in 1,024 lines: kept out of the line's own path.
    [[gnu::noinline]] void MarkLineStart() {
        FMarks.Marks.push_back(FMarks.Lines == 0 ? 0 : FWritten - 1);
    }

    TLineMarks& FMarks;
    std::uint64_t FWritten = 0;
};

// The one pass over a karbule file: its separators' numbers formatted into
// a block that goes to the writer whole, the marks of both files, and the
// count of places that hold text. The writer is made at the first block,
// so that a file without separators leaves nothing behind.
class TIndexScan {
public:
    explicit TIndexScan(TBuiltIndex& built)
        : FBuilt(built), FBlock(new char[BlockBytes]), FIndexMarks(built.indexMarks) {}

    void Separator(std::uint64_t line) {
        if (FUsed + MaxNumberBytes > BlockBytes) Flush();
        const std::size_t end =
            static_cast<std::size_t>(FNumbers.Append(line, FBlock.get() + FUsed) - FBlock.get());
        FIndexMarks.Line(end - FUsed);
        FUsed = end;
        ++FBuilt.result.Separators;
        FPlaces.Separator(line, [this](std::int64_t) { ++FTexts; });
    }
    void Mark(std::uint64_t mark) { FBuilt.marks.Marks.push_back(mark); }

    void End(std::uint64_t lines) {
        FPlaces.End(lines, [this](std::int64_t) { ++FTexts; });
        FIndexMarks.End();
        // Separators alone hold no karbule: such a file is not indexed
        // either, and what was written of it goes with the writer.
        if (FTexts == 0) {
            FBuilt.writer.reset();
            FBuilt.result.Separators = 0;
        }
        if (FBuilt.result.Separators > 0) Flush();
    }

private:
    [[gnu::noinline]] void Flush() {
        if (!FBuilt.writer) {
            FBuilt.writer = std::make_unique<TAtomicFileWriter>(FBuilt.result.IndexFile,
                                                                N_("Cannot create file"));
            FBuilt.writer->NoteCommitted();
        }
        FBuilt.writer->Write(std::string_view(FBlock.get(), FUsed));
        FUsed = 0;
    }

    TBuiltIndex& FBuilt;
    std::unique_ptr<char[]> FBlock;
    std::size_t FUsed = 0;
    TRisingNumbers FNumbers;
    TIndexMarks FIndexMarks;
    TTextPlaces FPlaces;
    std::uint64_t FTexts = 0;
};

// The reader's loop with the scan's steps inlined into it. Its loop counts
// the bits of each word's line ends, which the compiler turns into one
// instruction where the processor has it.
template <typename Scan> std::uint64_t ScanAll(TLineReader& reader, Scan& scan) {
    return reader.ScanLines(
        0, [&](std::uint64_t line) { scan.Separator(line); },
        [&](std::uint64_t, std::uint64_t mark) { scan.Mark(mark); });
}

[[gnu::flatten]] std::uint64_t ScanPlain(TLineReader& reader, TIndexScan& scan) {
    return ScanAll(reader, scan);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::flatten, gnu::target("popcnt")]] std::uint64_t ScanPopcnt(TLineReader& reader,
                                                                 TIndexScan& scan) {
    return ScanAll(reader, scan);
}

bool HasPopcnt() {
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
}
#endif

std::uint64_t Scan(TLineReader& reader, TIndexScan& scan) {
#if defined(__x86_64__) || defined(__i386__)
    if (HasPopcnt()) return ScanPopcnt(reader, scan);
#endif
    return ScanPlain(reader, scan);
}

TBuiltIndex BuildIndex(const std::string& karbuleFile, const std::string& indexFile) {
    TBuiltIndex built;
    built.result.IndexFile = indexFile;
    TLineReader reader(karbuleFile);
    // The identity is the one the file had when opened: any later change
    // shows in it.
    built.marks.Identity = TFileIdentity::Of(reader.Status());
    TIndexScan scan(built);
    built.marks.Lines = Scan(reader, scan);
    scan.End(built.marks.Lines);
    return built;
}

// Records what the index was built from, so that a later change of the
// karbule file is seen whatever its times say, and the marks of both files
// (the karbule file's not when it changed lately), so that the first pick
// after a build costs what a later one does.
void RememberBuild(const std::string& karbuleFile, TBuiltIndex& built) {
    if (!built.writer) return;
    TPickCache cache = LoadPickCache(karbuleFile, built.result.IndexFile);
    const TFileIdentity& identity = built.marks.Identity;
    // Indexing an unchanged file again finds its part kept. An index of
    // fewer lines than one mark's step is then left to the pick, which
    // reads it whole in less time than a record takes to write: an `index`
    // of many small files writes no record for each.
    const bool karbuleKept = cache.Karbule.Known && cache.Karbule.Identity == identity &&
                             cache.Origin.Known && cache.Origin.Karbule == identity;
    if (karbuleKept && built.indexMarks.Marks.size() <= 1) return;
    cache.Origin = {true, identity};
    built.marks.Known = true;
    cache.Karbule = std::move(built.marks);
    const TFileStatus& index = built.writer->Committed();
    if (index.IsRegular()) {
        built.indexMarks.Known = true;
        built.indexMarks.Written = true;
        built.indexMarks.Identity = TFileIdentity::Of(index);
        cache.Index = std::move(built.indexMarks);
    } else {
        cache.Index = {};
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
