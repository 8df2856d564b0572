// Whole-process figures for each kind of work, each beside its floor run in
// the same session on the same files, in pairs (floor, work, floor, work...)
// so that both see the same machine load. Prints a Markdown table of medians
// and their ratios.
//   karbules_speed [--runs N] [FOLDER]
// FOLDER (default /var/tmp) receives a temporary folder, removed at the end.
#include "IniFile.h"
#include "StringList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct TRun {
    double wallMs = 0;
    double cpuMs = 0; // user + system of the child
    std::string out;
};

double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs a program with its output captured; the start time goes along in
// KARBULES_BENCH_T0 for programs that time themselves from it.
TRun Run(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const std::int64_t t0 = MonotonicNs();
    ::setenv("KARBULES_BENCH_T0", std::to_string(t0).c_str(), 1);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    ::close(pipeFds[1]);
    TRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.wallMs = static_cast<double>(MonotonicNs() - t0) / 1e6;
    run.cpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::exit(1);
    }
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Sayings of 1 to 4 lines of 20 to 105 characters, CR LF line ends: about
// 170 bytes a karbule, as in collections of real sayings.
void WriteKarbuleFile(const std::string& path, std::size_t bytes, unsigned seed) {
    std::ofstream out(path, std::ios::binary);
    std::mt19937 random(seed);
    std::string text;
    while (text.size() < bytes) {
        const int lines = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < lines; ++i) {
            const std::size_t length = 20 + random() % 86;
            for (std::size_t c = 0; c < length; ++c)
                text += (random() % 6 == 0) ? ' ' : static_cast<char>('a' + random() % 26);
            text += "\r\n";
        }
        text += "%\r\n";
    }
    out << text;
}

struct TRow {
    std::string work, measure, floorName, goal;
    double value = 0, floor = 0;
    double goalRatio = 0; // ratio goal, when the goal is a ratio
    double goalValue = 0; // absolute goal in ms, when it is one
};

class TBench {
public:
    TBench(int runs, fs::path dir) : FRuns(runs), FDir(std::move(dir)) {}

    // Pairs of (floor, work) runs; before() runs untimed ahead of each work run.
    std::pair<double, double> Paired(const std::vector<std::string>& floorArgs,
                                     const std::vector<std::string>& workArgs, bool cpu,
                                     const std::function<void()>& before = {}) {
        std::vector<double> floors, works;
        for (int i = 0; i < FRuns; ++i) {
            const TRun f = Run(floorArgs);
            if (before) before();
            const TRun w = Run(workArgs);
            floors.push_back(cpu ? f.cpuMs : f.wallMs);
            works.push_back(cpu ? w.cpuMs : w.wallMs);
        }
        return {Median(works), Median(floors)};
    }

    // The median of the numbers a program prints, one per line, over runs.
    std::vector<double> Printed(const std::vector<std::string>& args, std::size_t line) {
        std::vector<double> values;
        for (int i = 0; i < FRuns; ++i) {
            const TRun r = Run(args);
            std::vector<double> numbers;
            std::size_t at = 0;
            while (at < r.out.size()) {
                const std::size_t end = r.out.find('\n', at);
                numbers.push_back(std::atof(r.out.substr(at, end - at).c_str()));
                at = end == std::string::npos ? r.out.size() : end + 1;
            }
            if (line == SIZE_MAX) {
                numbers.erase(numbers.begin());
                values.insert(values.end(), numbers.begin(), numbers.end());
            } else {
                values.push_back(numbers.at(line));
            }
        }
        return values;
    }

    int FRuns;
    fs::path FDir;
};

std::string Fixed(double v, int digits = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string Path(const fs::path& p) {
    return p.string();
}

} // namespace

int main(int argc, char** argv) {
    int runs = 9;
    fs::path base = "/var/tmp";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else
            base = argv[i];
    }
    std::string pattern = Path(base / "karbules-speed.XXXXXX");
    const fs::path dir = ::mkdtemp(pattern.data());
    // Our own cache and settings, never the user's.
    ::setenv("XDG_CACHE_HOME", Path(dir / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", Path(dir / "config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const std::string cli = KARBULES_CLI;
    const std::string hello = BENCH_HELLO;
    const std::string wc = "/usr/bin/wc";

    std::fprintf(stderr, "writing the files in %s\n", dir.c_str());
    const std::string big = Path(dir / "big.txt");
    const std::string small = Path(dir / "small.txt");
    WriteKarbuleFile(big, 100'000'000, 1);
    WriteKarbuleFile(small, 24'000, 2);
    fs::create_directory(dir / "many");
    std::vector<std::string> many;
    for (int i = 0; i < 1025; ++i) {
        many.push_back(Path(dir / "many" / ("f" + std::to_string(i) + ".txt")));
        WriteKarbuleFile(many.back(), 60'000, 100 + static_cast<unsigned>(i));
    }
    const auto settings = [&](const std::string& name) { return Path(dir / name); };
    const auto withCli = [&](const std::string& ini, std::vector<std::string> rest) {
        std::vector<std::string> args{cli, "--settings", ini};
        args.insert(args.end(), rest.begin(), rest.end());
        return args;
    };
    std::vector<std::string> manyIndexes;
    for (const auto& f : many)
        manyIndexes.push_back(f + ".ndx");
    Run(withCli(settings("big.ini"), {"index", big, small}));
    {
        auto args = withCli(settings("many.ini"), {"index"});
        args.insert(args.end(), many.begin(), many.end());
        Run(args);
        args = withCli(settings("many.ini"), {"select"});
        args.insert(args.end(), manyIndexes.begin(), manyIndexes.end());
        Run(args);
    }
    Run(withCli(settings("big.ini"), {"select", big + ".ndx"}));
    Run(withCli(settings("small.ini"), {"select", small + ".ndx"}));
    const auto lastIndex =
        static_cast<std::int64_t>(karbules::CountStringListLines(big + ".ndx")) - 1;
    const auto toLast = [&] {
        karbules::TIniFile(settings("big.ini")).WriteInteger(big, "Index", lastIndex);
    };
    // Files changed within the last second are not cached: let them age,
    // then warm the cache and the page cache.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (const char* ini : {"big.ini", "small.ini", "many.ini"})
        Run(withCli(settings(ini), {"next"}));
    Run({wc, "-l", big});

    TBench bench(runs, dir);
    std::vector<TRow> rows;
    std::fprintf(stderr, "index build\n");
    {
        auto [work, floor] =
            bench.Paired({wc, "-l", big}, withCli(settings("big.ini"), {"index", big}), true);
        rows.push_back({"index build, 100 MB", "cpu", "`wc -l`", "≤ 1.2×", work, floor, 1.2, 0});
    }
    std::fprintf(stderr, "pick of the last karbule\n");
    {
        auto [work, floor] =
            bench.Paired({hello}, withCli(settings("big.ini"), {"next"}), false, toLast);
        rows.push_back({"pick of the last karbule, 100 MB", "wall", "hello-world", "≤ 2×", work,
                        floor, 2.0, 0});
    }
    std::fprintf(stderr, "next, small file\n");
    {
        auto [work, floor] = bench.Paired({hello}, withCli(settings("small.ini"), {"next"}), true);
        rows.push_back({"`next`, 24 KB file", "cpu", "hello-world", "≤ 1.7×", work, floor, 1.7, 0});
    }
    std::fprintf(stderr, "next, 1,025 files\n");
    {
        auto [work, floor] = bench.Paired({hello}, withCli(settings("many.ini"), {"next"}), true);
        rows.push_back(
            {"`next`, 1,025 files selected", "cpu", "hello-world", "≤ 10 ms", work, floor, 0, 10});
    }
    std::fprintf(stderr, "index of 1,025 files\n");
    {
        std::vector<std::string> wcArgs{wc, "-l"};
        wcArgs.insert(wcArgs.end(), many.begin(), many.end());
        auto indexArgs = withCli(settings("many.ini"), {"index"});
        indexArgs.insert(indexArgs.end(), many.begin(), many.end());
        TBench fewer(std::max(3, runs / 3), dir);
        auto [work, floor] = fewer.Paired(wcArgs, indexArgs, false);
        rows.push_back({"`index` of 1,025 files (61 MB), replacing their indexes", "wall",
                        "`wc -l`", "≤ 2 s", work, floor, 0, 2000});
        // The same when no index exists yet: the indexes removed untimed.
        const auto removeIndexes = [&] {
            for (const auto& index : manyIndexes)
                fs::remove(index);
        };
        auto [first, floor2] = fewer.Paired(wcArgs, indexArgs, false, removeIndexes);
        rows.push_back({"`index` of 1,025 files (61 MB), none indexed yet", "wall", "`wc -l`",
                        "≤ 2 s", first, floor2, 0, 2000});
    }
#ifdef BENCH_WINDOW_PROBE
    std::fprintf(stderr, "window\n");
    {
        const std::string probe = BENCH_WINDOW_PROBE;
        const std::string bare = BENCH_BARE_WINDOW;
        std::vector<double> floors, smalls, bigs;
        for (int i = 0; i < runs; ++i) {
            floors.push_back(bench.Printed({bare}, 0).front());
            smalls.push_back(TBench(1, dir).Printed({probe, settings("small.ini")}, 0).front());
            toLast();
            bigs.push_back(TBench(1, dir).Printed({probe, settings("big.ini")}, 0).front());
        }
        (void)floors;
        const double floor = Median(floors);
        rows.push_back({"window: start to first karbule painted", "wall", "bare Qt window",
                        "≤ 1.1×", Median(smalls), floor, 1.1, 0});
        rows.push_back({"window: start, big file, last karbule", "wall", "bare Qt window", "≤ 1.1×",
                        Median(bigs), floor, 1.1, 0});
        const auto spaces = [&](const std::string& ini, const std::string& file,
                                std::int64_t last) {
            return TBench(3, dir).Printed({probe, settings(ini), "10", file, std::to_string(last)},
                                          SIZE_MAX);
        };
        const auto smallLast =
            static_cast<std::int64_t>(karbules::CountStringListLines(small + ".ndx")) - 1;
        const double spaceSmall = Median(spaces("small.ini", small, smallLast));
        const double spaceBig = Median(spaces("big.ini", big, lastIndex));
        rows.push_back({"Space on the big file, karbule at its end", "wall",
                        "Space on a small file", "≤ 25 ms", spaceBig, spaceSmall, 0, 25});
    }
#endif

    std::printf(
        "| Work | Measure | Now (median) | Floor | Floor (median) | Ratio | Goal | Met |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const auto& r : rows) {
        const double ratio = r.floor > 0 ? r.value / r.floor : 0;
        const bool met = r.goalRatio > 0 ? ratio <= r.goalRatio : r.value <= r.goalValue;
        std::printf("| %s | %s | %s ms | %s | %s ms | %s× | %s | %s |\n", r.work.c_str(),
                    r.measure.c_str(), Fixed(r.value).c_str(), r.floorName.c_str(),
                    Fixed(r.floor).c_str(), Fixed(ratio, 2).c_str(), r.goal.c_str(),
                    met ? "yes" : "no");
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
