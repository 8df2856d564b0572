// karbules-cli -m over a 100 MB collection beside grep -E -c on the same
// files, in the same run: the goal is at most twice grep's time.
//   match_bench PATH-TO-karbules-cli [REPEATS]
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t CollectionBytes = 100u << 20;
constexpr int Files = 40;

// Sayings of 1 to 6 lines of words drawn with falling frequency, so that
// some words are common and most are rare, as in real text.
std::vector<std::string> MakeFiles(const fs::path& dir) {
    std::mt19937 random(7);
    std::vector<std::string> words;
    const char* stems[] = {"wis",  "fol", "des", "tin", "mor", "lig", "sha", "dow", "riv",
                           "ston", "kin", "gra", "ven", "pel", "dar", "qui", "bel", "tor"};
    for (int i = 0; i < 3000; ++i) {
        std::string word = stems[random() % 18];
        word += stems[random() % 18];
        if (i % 3 == 0) word += stems[random() % 18];
        words.push_back(word);
    }
    words[0] = "the";
    words[1] = "and";
    words[40] = "wisdom";
    words[900] = "folly";
    words[2500] = "destiny";
    std::vector<std::string> files;
    const std::size_t perFile = CollectionBytes / Files;
    for (int f = 0; f < Files; ++f) {
        files.push_back((dir / ("sayings" + std::to_string(f))).string());
        std::ofstream out(files.back(), std::ios::binary);
        std::size_t written = 0;
        std::string line;
        while (written < perFile) {
            const int lines = 1 + static_cast<int>(random() % 6);
            for (int l = 0; l < lines; ++l) {
                line.clear();
                const std::size_t width = 30 + random() % 50;
                while (line.size() < width) {
                    // Rank r is drawn with a chance falling as 1/r.
                    const double u = std::uniform_real_distribution<double>(0, 1)(random);
                    const auto rank = static_cast<std::size_t>(std::pow(3000.0, u)) - 1;
                    if (!line.empty()) line += ' ';
                    line += words[std::min<std::size_t>(rank, words.size() - 1)];
                }
                if (random() % 4 == 0) line[0] = static_cast<char>(std::toupper(line[0]));
                line += '\n';
                out << line;
                written += line.size();
            }
            out << "%\n";
            written += 2;
        }
    }
    return files;
}

// The processor time (user and system) of the command's processes: on a
// shared machine wall time says more about the neighbours than the work.
double ChildrenSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Seconds(const std::string& command) {
    const double start = ChildrenSeconds();
    const int status = std::system(command.c_str());
    const double end = ChildrenSeconds();
    // grep exits 1 when nothing matches, karbules-cli too; anything else fails.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
    return end - start;
}

double Median(const std::string& command, int repeats) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i)
        times.push_back(Seconds(command));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: match_bench PATH-TO-karbules-cli [REPEATS]\n");
        return 2;
    }
    const std::string cli = fs::absolute(argv[1]).string();
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::string pattern = (fs::temp_directory_path() / "karbules-match.XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    const auto files = MakeFiles(dir);
    std::string list;
    for (const auto& file : files)
        list += " '" + file + "'";
    const std::string settings = (dir / "s.ini").string();
    // Into a file, not /dev/null: GNU grep stops at the first match when it
    // sees its output thrown away.
    const std::string output = " > '" + (dir / "out").string() + "'";

    struct TCase {
        const char* pattern;
        const char* flags;
    };
    const TCase cases[] = {
        {"destiny", ""},           {"wisdom|folly", ""}, {"^The ", ""},
        {"destiny", "-i"},         {"des[a-z]*tin", ""}, {"[Ww]isdom", ""},
        {"(wis|fol)[a-z]+ly", ""},
    };
    std::printf("%zu MB in %d files\n", CollectionBytes >> 20, Files);
    std::printf("processor time (user + system), median of %d runs\n", repeats);
    std::printf("%-16s %-3s %9s %9s %7s %9s\n", "pattern", "", "grep -c", "-m", "ratio",
                "karbules");
    Seconds("cat" + list + " > /dev/null"); // into the page cache
    for (const auto& c : cases) {
        const std::string quoted = std::string("'") + c.pattern + "'";
        const double grep =
            Median(std::string("grep -E -c ") + c.flags + " " + quoted + list + output, repeats);
        const double match = Median("'" + cli + "' --settings '" + settings + "' -m " + quoted +
                                        " " + c.flags + list + output + " 2>&1",
                                    repeats);
        const std::string count = "'" + cli + "' --settings '" + settings + "' -m " + quoted + " " +
                                  c.flags + list + " 2>/dev/null | grep -c '^%$'";
        FILE* pipe = ::popen(count.c_str(), "r");
        char found[32] = "?";
        if (pipe) {
            if (!std::fgets(found, sizeof found, pipe)) found[0] = '\0';
            ::pclose(pipe);
        }
        found[std::strcspn(found, "\n")] = '\0';
        std::printf("%-16s %-3s %8.3fs %8.3fs %7.2f %9s\n", c.pattern, c.flags, grep, match,
                    match / grep, found);
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
