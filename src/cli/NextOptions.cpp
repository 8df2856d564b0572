/*
 * Turns the arguments of next into a TNextOptions and applies its length filter. ParseNextOptions
 * runs getopt_long over copies of the arguments, collects the flags, takes what remains as files
 * and then rejects flags that do not go together. A wrong command line ends in EUsage, with
 * Offending naming the option. getopt_long keeps its state in globals, so two parses must not run
 * at the same time.
 */
#include "cli/NextOptions.h"

#include "cli/CliContext.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <getopt.h>

namespace karbules::cli {

namespace {

// Long options without a letter get codes above the char range, so they cannot collide with the
// letters; Offending relies on both being at least SeedOption.
constexpr int SeedOption = 1000;
constexpr int RawOption = 1001;

const option LongOptions[] = {
    {"short", no_argument, nullptr, 's'},
    {"long", no_argument, nullptr, 'l'},
    {"length", required_argument, nullptr, 'n'},
    {"source", no_argument, nullptr, 'c'},
    {"equal", no_argument, nullptr, 'e'},
    {"files", no_argument, nullptr, 'f'},
    {"rot13", no_argument, nullptr, 'o'},
    {"all", no_argument, nullptr, 'a'},
    {"match", required_argument, nullptr, 'm'},
    {"ignore-case", no_argument, nullptr, 'i'},
    {"seed", required_argument, nullptr, SeedOption},
    {"raw", no_argument, nullptr, RawOption},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

std::int64_t WholeNumber(const char* text, const std::string& option) {
    // Text that ParseInt64 rejects and negative numbers end the same way: "-5" throws, "0" passes.
    const auto value = ParseInt64(text ? text : "");
    if (!value || *value < 0)
        throw EUsage(FormatText(TranslateCore("%s needs a whole number of 0 or more"), {option}));
    return *value;
}

// The option the parser stopped at, for a message.
std::string Offending(char** argv) {
    // getopt_long leaves optopt 0 for an unknown long option, so "--foo=3" is named "--foo"; for
    // an unknown short one optopt is the letter, which gives "-x".
    const std::string word = argv[optind - 1];
    if (optopt == 0 || optopt >= SeedOption || word.rfind("--", 0) == 0)
        return word.substr(0, word.find('='));
    return std::string("-") + static_cast<char>(optopt);
}

} // namespace

const option* NextLongOptions() {
    return LongOptions;
}

TNextOptions ParseNextOptions(const std::vector<std::string>& args) {
    // getopt_long skips element 0, so a name has to stand there. argv will point into these
    // strings, so copies must not change once argv is filled.
    std::vector<std::string> copies{"next"};
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& text : copies)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    TNextOptions options;
    optind = 0; // a fresh parse, as glibc defines it
    opterr = 0; // messages are ours
    for (;;) {
        // The leading ":" makes a missing value come back as ':' and not as '?', which gives it
        // its own message. Flags that set the same field override one another: after "-s -l" the
        // length is Long.
        const int code = getopt_long(static_cast<int>(copies.size()), argv.data(), ":slcefoaim:n:h",
                                     LongOptions, nullptr);
        if (code == -1) break;
        switch (code) {
        case 's':
            options.Length = TLengthFilter::Short;
            break;
        case 'l':
            options.Length = TLengthFilter::Long;
            break;
        case 'n':
            options.Divide = static_cast<std::size_t>(WholeNumber(optarg, "-n"));
            break;
        case 'c':
            options.ShowSource = true;
            break;
        case 'e':
            options.Equal = true;
            break;
        case 'f':
            options.ListFiles = true;
            break;
        case 'o':
            options.Rot13Only = true;
            break;
        case 'a':
            options.Rot13Only = false;
            break;
        case 'm':
            options.Pattern = optarg;
            break;
        case 'i':
            options.IgnoreCase = true;
            break;
        case 'h':
            options.Help = true;
            break;
        case RawOption:
            options.Raw = true;
            break;
        case SeedOption:
            options.Seed = static_cast<std::uint64_t>(WholeNumber(optarg, "--seed"));
            break;
        case ':':
            throw EUsage(FormatText(TranslateCore("%s needs a value"), {Offending(argv.data())}));
        default:
            throw EUsage(FormatText(TranslateCore("unknown option %s"), {Offending(argv.data())}));
        }
    }
    // getopt_long moved the files behind the flags.
    for (int i = optind; i < static_cast<int>(copies.size()); ++i)
        options.Files.emplace_back(argv[static_cast<std::size_t>(i)]);
    // Checked after the loop, since -m may come after -i.
    if (options.IgnoreCase && !options.Pattern)
        throw EUsage(TranslateCore("-i goes with -m PATTERN"));
    if (options.ListFiles && !options.Files.empty())
        throw EUsage(TranslateCore("-f lists the selected files; it takes no FILE"));
    return options;
}

bool FitsLength(const std::vector<std::string>& lines, const TNextOptions& options) {
    if (options.Length == TLengthFilter::Any) return true;
    // A karbule without lines fits neither Short nor Long.
    if (lines.empty()) return false;
    // Each line counts one byte more for its line end: lines of 3 and 4 bytes make 9, which with a
    // Divide of 9 fits Short and not Long.
    std::size_t bytes = 0;
    for (const auto& line : lines)
        bytes += line.size() + 1;
    return options.Length == TLengthFilter::Short ? bytes <= options.Divide
                                                  : bytes > options.Divide;
}

} // namespace karbules::cli
