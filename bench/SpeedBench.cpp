// Whole-process figures for each kind of work, each beside its floor run in
// the same session on the same files, in rounds (floor, work, floor, work...)
// so that both see the same machine load. Prints Markdown tables: the floors,
// and the medians of the work with the medians of each round's ratio of work
// to floor.
//   karbules_speed [--runs N] [--cli PATH] [--window-probe PATH]
//                  [--before-cli PATH [--before-window-probe PATH]]
//                  [--no-window] [--keep] [--add-only] [FOLDER]
// --cli and --window-probe time other builds of the programs than the ones
// built here. --before-cli (an older checkout's build, say) adds that build
// to every round, so that before and now are timed in the same rounds,
// under the same load, against the same floors.
// --add-only times `add` of a folder alone.
// FOLDER (default /var/tmp) receives a temporary folder, removed at the end
// unless --keep leaves it for a closer look (strace, callgrind) at the same
// files.
#include "format/StringList.h"
#include "store/IniFile.h"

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
    double WallMs = 0;
    double CpuMs = 0; // user + system of the child
    double OutMs = 0; // from the start to the last byte of its output read
    std::string Out;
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
// KARBULES_BENCH_T0 for programs that time themselves from it. A cache
// folder, when given, becomes the program's XDG_CACHE_HOME. A program that
// fails ends the bench, unless it may exit with 1 (an add that leaves files).
TRun Run(const std::vector<std::string>& args, const std::string& cache = {},
         bool mayFail = false) {
    if (!cache.empty()) ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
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
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        run.Out.append(buffer, static_cast<std::size_t>(n));
        run.OutMs = static_cast<double>(MonotonicNs() - t0) / 1e6;
    }
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.WallMs = static_cast<double>(MonotonicNs() - t0) / 1e6;
    run.CpuMs = Ms(usage.ru_utime) + Ms(usage.ru_stime);
    posix_spawn_file_actions_destroy(&actions);
    const bool failed = !WIFEXITED(status) || WEXITSTATUS(status) > (mayFail ? 1 : 0);
    if (failed) {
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

// Medians of a command's wall and processor time (user and system).
struct TTimes {
    double WallMs = 0;
    double CpuMs = 0; // negative: not measured
    double OutMs = 0; // to the last byte of output
};

// Wall and processor times of several runs, and the times to their output.
struct TSamples {
    std::vector<double> Wall, Cpu, Out;
    void Add(double wallMs, double cpuMs, double outMs = 0) {
        Wall.push_back(wallMs);
        Cpu.push_back(cpuMs);
        Out.push_back(outMs);
    }
    TTimes Medians() const { return {Median(Wall), Median(Cpu), Median(Out)}; }
};

using TCommand = std::vector<std::string>;

// One build of the programs under test. Each build has settings and a cache
// of its own, so that no build reads what another wrote.
struct TBuild {
    std::string Name; // "Now", "Before"
    std::string Cli;
    std::string Probe; // the window probe; empty: no window rows
    std::string Tag;   // in the names of its settings files
    std::string Cache; // its XDG_CACHE_HOME
};

// What a build runs in a round; Prepare runs untimed just before it.
struct TWork {
    TCommand Command;
    std::string Cache;
    std::function<void()> Prepare;
    bool MayFail = false; // an exit status of 1 is part of the work
};

struct TRounds {
    TTimes Floor;               // the floor's programs together
    std::vector<TTimes> Parts;  // each of the floor's programs
    std::vector<TTimes> Works;  // each work
    std::vector<TTimes> Ratios; // the median of each round's ratio of a work to the floor
};

// Runs a floor's programs one after the other; their times are added up,
// and each one's noted in parts when given.
TRun RunFloor(const std::vector<TCommand>& floor, std::vector<TSamples>* parts,
              const std::function<void()>& prepare) {
    if (prepare) prepare();
    TRun total;
    for (std::size_t p = 0; p < floor.size(); ++p) {
        const TRun run = Run(floor[p]);
        if (parts) (*parts)[p].Add(run.WallMs, run.CpuMs);
        total.WallMs += run.WallMs;
        total.CpuMs += run.CpuMs;
    }
    return total;
}

// Runs rounds of a floor and one or more works. The order turns from round
// to round, so that none always follows another's writes; one untimed round
// first lets every command warm its files and caches. A floor may be several
// programs run one after the other and timed together; floorPrepare, when
// given, runs untimed before it. The time to a work's output is set beside
// the floor's whole run.
TRounds TimeRounds(int runs, const std::vector<TCommand>& floor, const std::vector<TWork>& works,
                   const std::function<void()>& floorPrepare = {}) {
    std::vector<TSamples> parts(floor.size()), workSamples(works.size()),
        ratioSamples(works.size());
    TSamples floorSamples;
    const std::size_t slots = works.size() + 1;
    for (int round = -1; round < runs; ++round) {
        const bool timed = round >= 0;
        TRun floorRun;
        std::vector<TRun> workRuns(works.size());
        for (std::size_t k = 0; k < slots; ++k) {
            const std::size_t slot = (k + static_cast<std::size_t>(round + 1)) % slots;
            if (slot == 0) {
                floorRun = RunFloor(floor, timed ? &parts : nullptr, floorPrepare);
                continue;
            }
            const TWork& work = works[slot - 1];
            if (work.Prepare) work.Prepare();
            workRuns[slot - 1] = Run(work.Command, work.Cache, work.MayFail);
        }
        if (!timed) continue;
        floorSamples.Add(floorRun.WallMs, floorRun.CpuMs);
        for (std::size_t w = 0; w < works.size(); ++w) {
            workSamples[w].Add(workRuns[w].WallMs, workRuns[w].CpuMs, workRuns[w].OutMs);
            ratioSamples[w].Add(workRuns[w].WallMs / floorRun.WallMs,
                                workRuns[w].CpuMs / floorRun.CpuMs,
                                workRuns[w].OutMs / floorRun.WallMs);
        }
    }
    TRounds result;
    result.Floor = floorSamples.Medians();
    for (const auto& part : parts)
        result.Parts.push_back(part.Medians());
    for (std::size_t w = 0; w < works.size(); ++w) {
        result.Works.push_back(workSamples[w].Medians());
        result.Ratios.push_back(ratioSamples[w].Medians());
    }
    return result;
}

// The numbers a program prints, one a line: line `line` of each of `runs`
// runs, or with SIZE_MAX every line but the first of each run.
std::vector<double> Printed(int runs, const TCommand& args, std::size_t line,
                            const std::string& cache = {}) {
    std::vector<double> values;
    for (int i = 0; i < runs; ++i) {
        const TRun r = Run(args, cache);
        std::vector<double> numbers;
        std::size_t at = 0;
        while (at < r.Out.size()) {
            const std::size_t end = r.Out.find('\n', at);
            numbers.push_back(std::atof(r.Out.substr(at, end - at).c_str()));
            at = end == std::string::npos ? r.Out.size() : end + 1;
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

struct TRow {
    std::string Work, Measure, FloorName, Goal;
    double Floor = 0;
    std::vector<double> Values, Ratios; // one for each build
    double GoalRatio = 0;               // ratio goal, when the goal is a ratio
    double GoalValue = 0;               // absolute goal in ms, when it is one; neither: no goal
};

struct TFloorRow {
    std::string Name, Beside;
    TTimes Times;
};

std::string Fixed(double v, int digits = 1) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, v);
    return text;
}

std::string Path(const fs::path& p) {
    return p.string();
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The measures of a row: "wall", "cpu", and "to the karbule" (the time to
// the last byte of output, its floor's figure the floor's whole run).
double Of(const TTimes& times, const std::string& measure) {
    if (measure == "to the karbule") return times.OutMs;
    return measure == "cpu" ? times.CpuMs : times.WallMs;
}

double FloorOf(const TTimes& times, const std::string& measure) {
    return measure == "cpu" ? times.CpuMs : times.WallMs;
}

void PrintFloors(const std::vector<TFloorRow>& floors) {
    std::printf("| Floor | Beside | Wall (median) | Cpu (median) |\n");
    std::printf("|---|---|---|---|\n");
    for (const auto& f : floors)
        std::printf("| %s | %s | %s ms | %s |\n", f.Name.c_str(), f.Beside.c_str(),
                    Fixed(f.Times.WallMs).c_str(),
                    f.Times.CpuMs < 0 ? "" : (Fixed(f.Times.CpuMs) + " ms").c_str());
}

void PrintRows(const std::vector<TRow>& rows, const std::vector<TBuild>& builds) {
    std::printf("| Work | Measure | Floor | Floor (median) |");
    for (const auto& build : builds)
        std::printf(" %s (median) | Ratio | Met |", build.Name.c_str());
    std::printf(" Goal |\n|---|---|---|---|");
    for (std::size_t b = 0; b < builds.size(); ++b)
        std::printf("---|---|---|");
    std::printf("---|\n");
    for (const auto& r : rows) {
        std::printf("| %s | %s | %s | %s ms |", r.Work.c_str(), r.Measure.c_str(),
                    r.FloorName.c_str(), Fixed(r.Floor).c_str());
        const bool hasGoal = r.GoalRatio > 0 || r.GoalValue > 0;
        for (std::size_t b = 0; b < builds.size(); ++b) {
            const bool met =
                r.GoalRatio > 0 ? r.Ratios[b] <= r.GoalRatio : r.Values[b] <= r.GoalValue;
            std::printf(" %s ms | %s× | %s |", Fixed(r.Values[b]).c_str(),
                        Fixed(r.Ratios[b], 2).c_str(), hasGoal ? (met ? "yes" : "no") : "");
        }
        std::printf(" %s |\n", hasGoal ? r.Goal.c_str() : "");
    }
}

struct TOptions {
    int Runs = 9;
    fs::path Base = "/var/tmp";
    TBuild Now, Before;
    bool Window = true;
    bool Keep = false;
    bool AddOnly = false;
};

TOptions ParseOptions(int argc, char** argv) {
    TOptions options;
#ifdef BENCH_WINDOW_PROBE
    options.Now = {"Now", KARBULES_CLI, BENCH_WINDOW_PROBE, "", ""};
#else
    options.Now = {"Now", KARBULES_CLI, "", "", ""};
#endif
    options.Before = {"Before", "", "", "-before", ""};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--runs" && hasValue)
            options.Runs = std::atoi(argv[++i]);
        else if (arg == "--cli" && hasValue)
            options.Now.Cli = argv[++i];
        else if (arg == "--window-probe" && hasValue)
            options.Now.Probe = argv[++i];
        else if (arg == "--before-cli" && hasValue)
            options.Before.Cli = argv[++i];
        else if (arg == "--before-window-probe" && hasValue)
            options.Before.Probe = argv[++i];
        else if (arg == "--no-window")
            options.Window = false;
        else if (arg == "--keep")
            options.Keep = true;
        else if (arg == "--add-only")
            options.AddOnly = true;
        else
            options.Base = arg;
    }
    return options;
}

const std::string Wc = "/usr/bin/wc";

// The files of one run, the builds timed on them, and the figures.
class TSpeedBench {
public:
    explicit TSpeedBench(const TOptions& options) : FRuns(options.Runs) {
        if (!options.Before.Cli.empty()) FBuilds.push_back(options.Before);
        FBuilds.push_back(options.Now);
        std::string pattern = Path(options.Base / "karbules-speed.XXXXXX");
        FDir = ::mkdtemp(pattern.data());
        // Our own caches and settings, never the user's.
        for (auto& build : FBuilds)
            build.Cache = Path(FDir / ("cache" + build.Tag));
        ::setenv("XDG_CONFIG_HOME", Path(FDir / "config").c_str(), 1);
        // A floor that is itself a pick (the later pick) runs with no cache
        // of a build's: it still must not write the user's.
        ::setenv("XDG_CACHE_HOME", Path(FDir / "cache-floor").c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        FWindow = options.Window;
        for (const auto& build : FBuilds)
            FWindow = FWindow && !build.Probe.empty();
    }

    const fs::path& Folder() const { return FDir; }

    void WriteFiles() {
        std::fprintf(stderr, "writing the files in %s\n", FDir.c_str());
        FBig = Path(FDir / "big.txt");
        FSmall = Path(FDir / "small.txt");
        FHuge = Path(FDir / "huge.txt");
        WriteKarbuleFile(FBig, 100'000'000, 1);
        // 1 GB: the 100 MB file ten times over.
        {
            std::ifstream in(FBig, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            std::ofstream out(FHuge, std::ios::binary);
            for (int i = 0; i < 10; ++i)
                out << text;
        }
        WriteKarbuleFile(FSmall, 24'000, 2);
        fs::create_directory(FDir / "many");
        for (int i = 0; i < 1025; ++i) {
            FMany.push_back(Path(FDir / "many" / ("f" + std::to_string(i) + ".txt")));
            WriteKarbuleFile(FMany.back(), 60'000, 100 + static_cast<unsigned>(i));
            FManyIndexes.push_back(FMany.back() + ".ndx");
        }
    }

    // The indexes are made once; each build selects them in settings of its own.
    void IndexAndSelect() {
        const TBuild& now = FBuilds.back();
        Run(WithCli(now, "big", {"index", FBig, FSmall, FHuge}), now.Cache);
        Run(WithCli(now, "many", {"index"}, FMany), now.Cache);
        for (const auto& build : FBuilds) {
            Run(WithCli(build, "many", {"select"}, FManyIndexes), build.Cache);
            Run(WithCli(build, "big", {"select", FBig + ".ndx"}), build.Cache);
            Run(WithCli(build, "small", {"select", FSmall + ".ndx"}), build.Cache);
            Run(WithCli(build, "huge", {"select", FHuge + ".ndx"}), build.Cache);
        }
        FLastIndex = static_cast<std::int64_t>(karbules::CountStringListLines(FBig + ".ndx")) - 1;
        FHugeLast = static_cast<std::int64_t>(karbules::CountStringListLines(FHuge + ".ndx")) - 1;
        // The index floor writes the very bytes the index command writes.
        FIndexBytes = Path(FDir / "index-bytes");
        fs::copy_file(FBig + ".ndx", FIndexBytes);
        FHugeIndexBytes = Path(FDir / "huge-index-bytes");
        fs::copy_file(FHuge + ".ndx", FHugeIndexBytes);
        // Files changed within the last second are not cached: let them age.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }

    void TimeIndexBuild() {
        std::fprintf(stderr, "index build\n");
        // The floor's index goes beside the real one.
        const TCommand write{BENCH_DURABLE_REPLACE, Path(FDir / "floor.ndx"), FIndexBytes};
        const auto rounds =
            TimeRounds(FRuns, {{Wc, "-l", FBig}, write}, Works([&](const TBuild& b) {
                           return TWork{WithCli(b, "big", {"index", FBig}), b.Cache, {}};
                       }));
        const std::string floorName = "`wc -l` + index written and synced";
        AddRow("index build, 100 MB", "wall", rounds, floorName, "≤ 1.2×", 1.2, 0);
        AddRow("index build, 100 MB", "cpu", rounds, floorName, "≤ 1.2×", 1.2, 0);
        FFloors.push_back({"`wc -l`, 100 MB", "index build", rounds.Parts[0]});
        FFloors.push_back({"durable replace, the index's " +
                               std::to_string(fs::file_size(FIndexBytes) / 1000) + " KB",
                           "index build", rounds.Parts[1]});
        FFloors.push_back({"both together", "index build", rounds.Floor});

        std::fprintf(stderr, "index build, 1 GB\n");
        const TCommand writeHuge{BENCH_DURABLE_REPLACE, Path(FDir / "floor-huge.ndx"),
                                 FHugeIndexBytes};
        const auto huge =
            TimeRounds(HugeRuns(), {{Wc, "-l", FHuge}, writeHuge}, Works([&](const TBuild& b) {
                           return TWork{WithCli(b, "huge", {"index", FHuge}), b.Cache, {}};
                       }));
        AddRow("index build, 1 GB", "wall", huge, floorName, "≤ 1.2×", 1.2, 0);
        AddRow("index build, 1 GB", "cpu", huge, floorName, "≤ 1.2×", 1.2, 0);
        FFloors.push_back({"`wc -l`, 1 GB", "index build, 1 GB", huge.Parts[0]});
        FFloors.push_back({"durable replace, the index's " +
                               std::to_string(fs::file_size(FHugeIndexBytes) / 1000) + " KB",
                           "index build, 1 GB", huge.Parts[1]});
        FFloors.push_back({"both together", "index build, 1 GB", huge.Floor});
    }

    // The first pick after an index build against a later pick, both of the
    // last karbule of 1 GB: the build leaves the marks a pick needs.
    void TimeFirstPick() {
        std::fprintf(stderr, "first pick after an index build, 1 GB\n");
        const TBuild& now = FBuilds.back();
        const TCommand later = WithCli(now, "huge", {"next"});
        // The floor's pick follows one untimed pick, so that it is a later one
        // whatever ran before it; that pick leaves the cache folder set to Now's.
        const auto afterOnePick = [this, &now, later] {
            Run(later, now.Cache);
            ToLast(now, "huge", FHuge, FHugeLast)();
        };
        const auto rounds =
            TimeRounds(HugeRuns(), {later}, Works([&](const TBuild& b) {
                           const auto indexFirst = [this, b] {
                               Run(WithCli(b, "huge", {"index", FHuge}), b.Cache);
                               ToLast(b, "huge", FHuge, FHugeLast)();
                           };
                           return TWork{WithCli(b, "huge", {"next"}), b.Cache, indexFirst};
                       }),
                       afterOnePick);
        const std::string floorName = "a later pick of the same (Now's)";
        const std::string work = "first pick after an index build, 1 GB, last karbule";
        AddRow(work, "wall", rounds, floorName, "≤ 1.2×", 1.2, 0);
        AddRow(work, "cpu", rounds, floorName, "≤ 1.2×", 1.2, 0);
        FFloors.push_back(
            {"a later pick, 1 GB, last karbule", "first pick after an index build", rounds.Floor});
    }

    // From the start to the karbule's last byte on standard output, against
    // a bare C program that only reads an index line and a karbule at known
    // offsets and prints it: what a program that stores nothing must do.
    void TimeToKarbule() {
        std::fprintf(stderr, "time to the karbule\n");
        const auto [indexAt, karbuleAt] = LastKarbuleOffsets();
        const TCommand bare{BENCH_BARE_PICK, FBig + ".ndx", std::to_string(indexAt), FBig,
                            std::to_string(karbuleAt)};
        const auto rounds =
            TimeRounds(FRuns, {bare}, Works([&](const TBuild& b) {
                           return TWork{WithCli(b, "big", {"next"}), b.Cache, ToLast(b)};
                       }));
        const std::string floorName = "bare C pick, its whole run";
        const std::string work = "pick of the last karbule, 100 MB: start to the karbule shown";
        AddRow(work, "to the karbule", rounds, floorName, "≤ 1.5×", 1.5, 0);
        AddRow("pick of the last karbule, 100 MB: whole run", "wall", rounds, floorName, "", 0, 0);
        AddRow("pick of the last karbule, 100 MB: whole run", "cpu", rounds, floorName, "", 0, 0);
        FFloors.push_back({floorName, "time to the karbule", rounds.Floor});
    }

    void TimePick() {
        std::fprintf(stderr, "pick of the last karbule\n");
        // The floor's file goes beside the settings files.
        const TCommand floor{BENCH_DURABLE_REPLACE, Path(FDir / "floor.ini")};
        const auto rounds =
            TimeRounds(FRuns, {floor}, Works([&](const TBuild& b) {
                           return TWork{WithCli(b, "big", {"next"}), b.Cache, ToLast(b)};
                       }));
        const std::string floorName = "bare process + durable replace of 1 KB";
        const std::string work = "pick of the last karbule, 100 MB (`next`)";
        AddRow(work, "wall", rounds, floorName, "≤ 1.2×", 1.2, 0);
        AddRow(work, "cpu", rounds, floorName, "≤ 1.2×", 1.2, 0);
        FFloors.push_back({floorName, "pick of the last karbule", rounds.Floor});
    }

    void TimeNext() {
        std::fprintf(stderr, "next\n");
        const TCommand hello{BENCH_HELLO};
        const auto small = TimeRounds(FRuns, {hello}, Works([&](const TBuild& b) {
                                          return TWork{WithCli(b, "small", {"next"}), b.Cache, {}};
                                      }));
        AddRow("`next`, 24 KB file", "cpu", small, "hello-world", "≤ 1.7×", 1.7, 0);
        FFloors.push_back({"hello-world", "`next`, 24 KB file", small.Floor});
        const auto many = TimeRounds(FRuns, {hello}, Works([&](const TBuild& b) {
                                         return TWork{WithCli(b, "many", {"next"}), b.Cache, {}};
                                     }));
        AddRow("`next`, 1,025 files selected", "cpu", many, "hello-world", "≤ 2×", 2, 0);
        FFloors.push_back({"hello-world", "`next`, 1,025 files", many.Floor});
    }

    void TimeIndexOfMany() {
        std::fprintf(stderr, "index of 1,025 files\n");
        TCommand wc{Wc, "-l"};
        wc.insert(wc.end(), FMany.begin(), FMany.end());
        const auto indexMany = [&](const TBuild& b, std::function<void()> prepare) {
            return TWork{WithCli(b, "many", {"index"}, FMany), b.Cache, std::move(prepare)};
        };
        const auto replacing =
            TimeRounds(FewerRuns(), {wc}, Works([&](const TBuild& b) { return indexMany(b, {}); }));
        AddRow("`index` of 1,025 files (61 MB), replacing their indexes", "wall", replacing,
               "`wc -l`", "≤ 2 s", 0, 2000);
        // The same when no index exists yet: the indexes removed untimed.
        const auto removeIndexes = [&] {
            for (const auto& index : FManyIndexes)
                fs::remove(index);
        };
        const auto first = TimeRounds(
            FewerRuns(), {wc}, Works([&](const TBuild& b) { return indexMany(b, removeIndexes); }));
        AddRow("`index` of 1,025 files (61 MB), none indexed yet", "wall", first, "`wc -l`",
               "≤ 2 s", 0, 2000);
        FFloors.push_back({"`wc -l`, 1,025 files", "`index` of 1,025 files", replacing.Floor});
    }

    // Folders of 1,000 and 4,000 files of two karbules each, added to an
    // empty selection: the second takes its first 1,025 files, the rest are
    // left with a message. Each build's 4,000 is set beside its own 1,000.
    void TimeAdd() {
        std::fprintf(stderr, "add of a folder\n");
        const std::vector<int> sizes = {1000, 4000};
        std::vector<std::vector<std::string>> files(sizes.size());
        for (std::size_t s = 0; s < sizes.size(); ++s) {
            const fs::path folder = FDir / ("add" + std::to_string(sizes[s]));
            fs::create_directory(folder);
            for (int i = 0; i < sizes[s]; ++i) {
                files[s].push_back(Path(folder / ("f" + std::to_string(i))));
                std::ofstream(files[s].back(), std::ios::binary) << "a\r\n%\r\nb\r\n";
            }
        }
        std::vector<TWork> works;
        for (const auto& build : FBuilds)
            for (std::size_t s = 0; s < sizes.size(); ++s) {
                const std::string name = "add" + std::to_string(sizes[s]);
                const std::string folder = Path(FDir / name);
                // Each run adds to an empty selection, no index there yet.
                const auto prepare = [this, build, name, folder] {
                    fs::remove(Settings(build, name));
                    for (const auto& entry : fs::directory_iterator(folder))
                        if (entry.path().extension() == ".ndx") fs::remove(entry.path());
                };
                // Files left out of 4,000 make the exit status 1 (before:
                // the whole add refused).
                works.push_back(
                    {WithCli(build, name, {"add", folder}), build.Cache, prepare, true});
            }
        TCommand wc{Wc, "-l"};
        wc.insert(wc.end(), files[0].begin(), files[0].end());
        const auto rounds = TimeRounds(FewerRuns(), {wc}, works);
        TRow thousand{"`add` of a folder of 1,000 files",
                      "wall",
                      "`wc -l`, the 1,000 files",
                      "",
                      rounds.Floor.WallMs,
                      {},
                      {},
                      0,
                      0};
        TRow fourThousand{"`add` of a folder of 4,000 files (1,025 of them added)",
                          "wall",
                          n() > 1 ? "`add` of 1,000 (each build's own; Now's shown)"
                                  : "`add` of 1,000",
                          "≤ 4.5×",
                          0,
                          {},
                          {},
                          4.5,
                          0};
        for (std::size_t b = 0; b < FBuilds.size(); ++b) {
            const TTimes& one = rounds.Works[2 * b];
            const TTimes& four = rounds.Works[2 * b + 1];
            thousand.Values.push_back(one.WallMs);
            thousand.Ratios.push_back(rounds.Ratios[2 * b].WallMs);
            fourThousand.Floor = one.WallMs;
            fourThousand.Values.push_back(four.WallMs);
            fourThousand.Ratios.push_back(four.WallMs / one.WallMs);
        }
        FRows.push_back(thousand);
        FRows.push_back(fourThousand);
        FFloors.push_back({"`wc -l`, 1,000 small files", "`add` of a folder", rounds.Floor});
    }

    void TimeWindow() {
        if (!FWindow) return;
        std::fprintf(stderr, "window\n");
        const std::size_t n = FBuilds.size();
        std::vector<double> bare;
        std::vector<std::vector<double>> smalls(n), bigs(n), smallRatios(n), bigRatios(n);
        for (int i = 0; i < FRuns; ++i) {
            bare.push_back(Printed(1, {BENCH_BARE_WINDOW}, 0).front());
            for (std::size_t b = 0; b < n; ++b) {
                const TBuild& build = FBuilds[b];
                smalls[b].push_back(
                    Printed(1, {build.Probe, Settings(build, "small")}, 0, build.Cache).front());
                ToLast(build)();
                bigs[b].push_back(
                    Printed(1, {build.Probe, Settings(build, "big")}, 0, build.Cache).front());
                smallRatios[b].push_back(smalls[b].back() / bare.back());
                bigRatios[b].push_back(bigs[b].back() / bare.back());
            }
        }
        const double floor = Median(bare);
        TRow start{"window: start to first karbule painted",
                   "wall",
                   "bare Qt window",
                   "≤ 1.1×",
                   floor,
                   {},
                   {},
                   1.1,
                   0};
        TRow bigStart{"window: start, big file, last karbule",
                      "wall",
                      "bare Qt window",
                      "≤ 1.1×",
                      floor,
                      {},
                      {},
                      1.1,
                      0};
        // Each build's Space on the big file against its own on a small file;
        // the floor shown is the last build's.
        TRow space{"Space on the big file, karbule at its end",
                   "wall",
                   n > 1 ? "Space on a small file (each build's own; Now's shown)"
                         : "Space on a small file",
                   "≤ 25 ms",
                   0,
                   {},
                   {},
                   0,
                   25};
        const auto smallLast =
            static_cast<std::int64_t>(karbules::CountStringListLines(FSmall + ".ndx")) - 1;
        for (std::size_t b = 0; b < n; ++b) {
            const TBuild& build = FBuilds[b];
            start.Values.push_back(Median(smalls[b]));
            start.Ratios.push_back(Median(smallRatios[b]));
            bigStart.Values.push_back(Median(bigs[b]));
            bigStart.Ratios.push_back(Median(bigRatios[b]));
            const auto spaces = [&](const std::string& ini, const std::string& file,
                                    std::int64_t last) {
                return Median(Printed(
                    3, {build.Probe, Settings(build, ini), "10", file, std::to_string(last)},
                    SIZE_MAX, build.Cache));
            };
            const double spaceSmall = spaces("small", FSmall, smallLast);
            const double spaceBig = spaces("big", FBig, FLastIndex);
            space.Floor = spaceSmall;
            space.Values.push_back(spaceBig);
            space.Ratios.push_back(spaceBig / spaceSmall);
        }
        FRows.push_back(start);
        FRows.push_back(bigStart);
        FRows.push_back(space);
        FFloors.push_back({"bare Qt window, to its first paint", "window start", {floor, -1}});
    }

    void Print(const std::string& loadBefore) const {
        for (const auto& build : FBuilds)
            std::printf("%s: %s\n", build.Name.c_str(), build.Cli.c_str());
        std::printf("%d rounds (%d for the 1,025-file index rows); load average before %s, "
                    "after %s\n\n",
                    FRuns, FewerRuns(), loadBefore.c_str(), LoadAverage().c_str());
        PrintFloors(FFloors);
        std::printf("\n");
        PrintRows(FRows, FBuilds);
    }

private:
    int FewerRuns() const { return std::max(3, FRuns / 3); }
    int HugeRuns() const { return std::max(5, FRuns / 3); }

    // Where the index's line before its last starts, and where the karbule
    // it names (the file's last) starts: the files are the bench's own, CR LF
    // throughout.
    std::pair<std::uint64_t, std::uint64_t> LastKarbuleOffsets() const {
        std::ifstream index(FBig + ".ndx", std::ios::binary);
        const std::string indexText((std::istreambuf_iterator<char>(index)), {});
        const std::size_t lastLine = indexText.rfind("\r\n", indexText.size() - 3) + 2;
        const std::size_t lineBefore = indexText.rfind("\r\n", lastLine - 3) + 2;
        const std::uint64_t separator = std::stoull(indexText.substr(lineBefore));
        std::ifstream karbules(FBig, std::ios::binary);
        std::uint64_t line = 0, at = 0;
        for (std::string text; line <= separator && std::getline(karbules, text); ++line)
            at += text.size() + 1;
        return {lineBefore, at};
    }
    std::size_t n() const { return FBuilds.size(); }

    std::string Settings(const TBuild& build, const std::string& name) const {
        return Path(FDir / (name + build.Tag + ".ini"));
    }

    TCommand WithCli(const TBuild& build, const std::string& ini, const TCommand& rest,
                     const std::vector<std::string>& files = {}) const {
        TCommand args{build.Cli, "--settings", Settings(build, ini)};
        args.insert(args.end(), rest.begin(), rest.end());
        args.insert(args.end(), files.begin(), files.end());
        return args;
    }

    // Sets the build's walk of the big file (or another) to its last place.
    std::function<void()> ToLast(const TBuild& build) const {
        return ToLast(build, "big", FBig, FLastIndex);
    }
    std::function<void()> ToLast(const TBuild& build, const std::string& name,
                                 const std::string& file, std::int64_t last) const {
        return [ini = Settings(build, name), file, last] {
            karbules::TIniFile(ini).WriteInteger(file, "Index", last);
        };
    }

    std::vector<TWork> Works(const std::function<TWork(const TBuild&)>& make) const {
        std::vector<TWork> works;
        for (const auto& build : FBuilds)
            works.push_back(make(build));
        return works;
    }

    void AddRow(const std::string& work, const std::string& measure, const TRounds& rounds,
                const std::string& floorName, const std::string& goal, double goalRatio,
                double goalValue) {
        TRow row{work, measure, floorName, goal,     FloorOf(rounds.Floor, measure),
                 {},   {},      goalRatio, goalValue};
        for (std::size_t b = 0; b < FBuilds.size(); ++b) {
            row.Values.push_back(Of(rounds.Works[b], measure));
            row.Ratios.push_back(Of(rounds.Ratios[b], measure));
        }
        FRows.push_back(row);
    }

    int FRuns;
    fs::path FDir;
    std::vector<TBuild> FBuilds;
    bool FWindow = true;
    std::string FBig, FSmall, FHuge, FIndexBytes, FHugeIndexBytes;
    std::vector<std::string> FMany, FManyIndexes;
    std::int64_t FLastIndex = 0, FHugeLast = 0;
    std::vector<TRow> FRows;
    std::vector<TFloorRow> FFloors;
};

} // namespace

int main(int argc, char** argv) {
    const TOptions options = ParseOptions(argc, argv);
    const std::string loadBefore = LoadAverage();
    TSpeedBench bench(options);
    if (!options.AddOnly) {
        bench.WriteFiles();
        bench.IndexAndSelect();
        bench.TimeIndexBuild();
        bench.TimePick();
        bench.TimeToKarbule();
        bench.TimeFirstPick();
        bench.TimeNext();
        bench.TimeIndexOfMany();
        bench.TimeWindow();
    }
    bench.TimeAdd();
    bench.Print(loadBefore);
    if (options.Keep) {
        std::fprintf(stderr, "the files stay in %s\n", bench.Folder().c_str());
        return 0;
    }
    std::error_code ignored;
    fs::remove_all(bench.Folder(), ignored);
    return 0;
}
