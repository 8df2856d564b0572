// Each measured piece of work stands beside its floor, measured in the same
// run on the same files: reading the files and counting their line ends.
#include "format/StringList.h"
#include "pick/Collections.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "pick/Picking.h"
#include "store/IniFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace karbules;

namespace {

// A lower bound, not an exact size: WriteKarbuleFile stops at the first whole saying that reaches
// these 104,857,600 bytes.
constexpr std::size_t KarbuleFileBytes = 100u << 20;
constexpr int SelectionFiles = MaxIndexFiles;
constexpr int LinesPerSelectedIndex = 400;

// The generated files live for the whole run and are removed at its end.
struct TFixture {
    fs::path dir;
    std::string karbuleFile;
    std::vector<std::string> indexFiles;
    // The count of separators that CreateIndex reports. The pick benchmark counts from 0, so its
    // last Index is this minus 1.
    std::size_t indexLines = 0;

    // The order matters: the folder must exist before any path is made in it, and the karbule file
    // must be written before CreateIndex reads it.
    TFixture() {
        // mkdtemp writes the chosen name over the X's in place, so it needs a string of its own
        // that may be changed.
        std::string pattern = (fs::temp_directory_path() / "karbules-bench.XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        karbuleFile = (dir / "big.txt").string();
        WriteKarbuleFile();
        indexLines = CreateIndex(karbuleFile).Separators;
        WriteIndexFiles();
    }
    ~TFixture() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Sayings of 1 to 6 lines of 20 to 90 characters, CR LF line ends.
    void WriteKarbuleFile() {
        std::ofstream out(karbuleFile, std::ios::binary);
        // The fixed seed gives the same sequence of random numbers in each run, so that figures of
        // different runs can be compared.
        std::mt19937 random(42);
        std::string line;
        std::size_t written = 0;
        // The size is checked only between sayings, so the file ends with a full separator line.
        // The longest saying is 6 lines of 92 bytes plus 3, or 555 bytes, so the file passes the
        // limit by at most 554.
        while (written < KarbuleFileBytes) {
            const int lines = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < lines; ++i) {
                // One letter repeated, so no line of a saying can be taken for a "%" separator.
                line.assign(20 + random() % 71, 'a' + static_cast<char>(random() % 26));
                line += "\r\n";
                out << line;
                written += line.size();
            }
            out << "%\r\n";
            written += 3;
        }
    }

    // All the files get the same text, the multiples of 7 from 0 to 399 * 7 = 2793, one to a line.
    void WriteIndexFiles() {
        std::string text;
        for (int i = 0; i < LinesPerSelectedIndex; ++i)
            text += std::to_string(i * 7) + "\r\n";
        for (int f = 0; f < SelectionFiles; ++f) {
            indexFiles.push_back((dir / ("k" + std::to_string(f) + ".ndx")).string());
            std::ofstream(indexFiles.back(), std::ios::binary) << text;
        }
    }
};

// Built at the first call and kept until exit. The benchmarks call it before their timed loops, so
// making the files is not measured; BM_AddFolder never calls it and does not pay for them.
TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

// The floor: read a file in 1 MiB pieces and count its CR and LF bytes.
std::size_t CountLineEnds(const std::string& path, std::vector<char>& buffer) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    std::size_t count = 0;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n == 0) break;
        // Each comparison adds 0 or 1, joined with a bitwise or to avoid a short-circuit branch. A
        // CR LF pair counts as 2, so the result is not a number of lines.
        for (std::size_t i = 0; i < n; ++i)
            count += (buffer[i] == '\n') | (buffer[i] == '\r');
    }
    return count;
}

void BM_FloorReadKarbuleFile(benchmark::State& state) {
    auto& f = Fixture();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(CountLineEnds(f.karbuleFile, buffer));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * fs::file_size(f.karbuleFile)));
}

void BM_CreateIndex(benchmark::State& state) {
    auto& f = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(CreateIndex(f.karbuleFile));
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * fs::file_size(f.karbuleFile)));
}

void BM_PickLastKarbule(benchmark::State& state) {
    auto& f = Fixture();
    const auto ini = (f.dir / "Karbules.ini").string();
    TFileList list;
    // A selection of one index file, so its single cumulative value equals the total.
    list.IndexFiles = {f.karbuleFile + ".ndx"};
    list.CumulativeValues = {std::to_string(f.indexLines)};
    list.TotalKarbules = static_cast<std::int32_t>(f.indexLines);
    TMersenneRandom random(1);
    for (auto _ : state) {
        // Every iteration has to start from the last place, so Index is set again with the clock
        // stopped. With 100 index lines it would be 99.
        state.PauseTiming();
        TIniFile(ini).WriteInteger(f.karbuleFile, "Index",
                                   static_cast<std::int64_t>(f.indexLines) - 1);
        state.ResumeTiming();
        const auto result = PickKarbule(ini, list, true, random);
        StoreProgress(ini, result);
        // Guards the figure: a pick that showed another karbule would not measure the work named
        // here.
        if (result.Shown.Index != static_cast<std::int32_t>(f.indexLines) - 1)
            state.SkipWithError("the pick did not show the last karbule");
    }
    // The rate is taken over the whole karbule file, whatever the pick reads of it, to stand
    // beside the floor's rate.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * fs::file_size(f.karbuleFile)));
}

void BM_FloorReadSelection(benchmark::State& state) {
    auto& f = Fixture();
    std::vector<char> buffer(1 << 20);
    for (auto _ : state)
        for (const auto& file : f.indexFiles)
            benchmark::DoNotOptimize(CountLineEnds(file, buffer));
}

void BM_SelectKarbuleFiles(benchmark::State& state) {
    auto& f = Fixture();
    const auto ini = (f.dir / "Select.ini").string();
    for (auto _ : state) {
        // Made inside the timed loop, so the cost of opening the settings counts as part of a
        // selection.
        TIniFile settings(ini);
        benchmark::DoNotOptimize(SelectKarbuleFiles(settings, f.indexFiles));
    }
}

// Making a folder of n two-karbule files usable, as `add` does, without the
// selection's bound on how many may be added: the time should grow with n.
void BM_AddFolder(benchmark::State& state) {
    const auto files = static_cast<int>(state.range(0));
    std::string pattern = (fs::temp_directory_path() / "karbules-add.XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const fs::path folder = dir / "sayings";
    fs::create_directory(folder);
    for (int i = 0; i < files; ++i)
        std::ofstream(folder / ("f" + std::to_string(i)), std::ios::binary) << "a\r\n%\r\nb\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        // Indexes left by the round before would spare the next one work, so each round starts
        // with none, untimed.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".ndx") fs::remove(entry.path());
        state.ResumeTiming();
        const TAddOutcome outcome =
            AddCollections({folder.string()}, (dir / "links").string(), {}, SIZE_MAX);
        if (outcome.IndexFiles.size() != static_cast<std::size_t>(files))
            state.SkipWithError("not every file was added");
    }
    // Items per second should stay about level from 1000 to 10000 files if the time grows in step
    // with their number.
    state.SetItemsProcessed(state.iterations() * files);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

} // namespace

// Three iterations at each size, fixed rather than chosen by the library, bound the untimed
// clearing of indexes as well.
BENCHMARK(BM_AddFolder)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// Each floor is registered just before the work it is compared with, and each runs for at least 2
// seconds.
BENCHMARK(BM_FloorReadKarbuleFile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_CreateIndex)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PickLastKarbule)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FloorReadSelection)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SelectKarbuleFiles)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_MAIN();
