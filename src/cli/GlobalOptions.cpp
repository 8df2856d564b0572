#include "cli/GlobalOptions.h"

#include "cli/CliContext.h"
#include "cli/NextOptions.h"
#include "text/Translate.h"

#include <cstring>
#include <getopt.h>

namespace karbules::cli {

namespace {

constexpr int SettingsOption = 2000;
constexpr int VersionOption = 2001;
constexpr int NextFlag = 2002;

// The global options, then next's long flags: an abbreviation is read
// against every option a command line may start with, so that "--s" is
// not taken for --settings when it may as well mean --short.
std::vector<option> LongOptions() {
    std::vector<option> options = {
        {"settings", required_argument, nullptr, SettingsOption},
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, VersionOption},
    };
    for (const option* flag = NextLongOptions(); flag->name; ++flag)
        if (std::strcmp(flag->name, "help") != 0)
            options.push_back({flag->name, flag->has_arg, nullptr, NextFlag});
    options.push_back({nullptr, 0, nullptr, 0});
    return options;
}

} // namespace

TGlobalOptions ParseGlobalOptions(const std::vector<std::string>& args) {
    std::vector<std::string> copies{"karbules-cli"};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : copies)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const std::vector<option> longOptions = LongOptions();

    TGlobalOptions options;
    optind = 0; // a fresh parse, as glibc defines it
    opterr = 0; // messages are ours
    for (;;) {
        // The word this call starts in: where next's flags begin when it
        // meets one.
        const int at = optind == 0 ? 1 : optind;
        // "+": stop at the command; ":": a missing value is told apart.
        const int code = getopt_long(static_cast<int>(copies.size()), argv.data(), "+:h",
                                     longOptions.data(), nullptr);
        if (code == -1) {
            options.CommandAt = static_cast<std::size_t>(optind - 1);
            return options;
        }
        switch (code) {
        case SettingsOption:
            if (*optarg == '\0') throw EUsage(TranslateCore("--settings needs a file"));
            options.Settings = optarg;
            break;
        case 'h':
            options.Help = true;
            break;
        case VersionOption:
            options.Version = true;
            break;
        case ':':
            if (optopt == SettingsOption) throw EUsage(TranslateCore("--settings needs a file"));
            [[fallthrough]];
        default:
            // A flag of next, or none at all: next's parser takes it from
            // here and tells which.
            options.CommandAt = static_cast<std::size_t>(at - 1);
            return options;
        }
    }
}

} // namespace karbules::cli
