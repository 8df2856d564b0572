#include "KarbulesCli.h"

#include "FileList.h"
#include "IndexFile.h"
#include "IniFile.h"
#include "KarbuleError.h"
#include "KarbulesVersion.h"
#include "Picking.h"
#include "Settings.h"
#include "SettingsLocation.h"
#include "SettingsLock.h"
#include "UsualFunctions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

namespace karbules {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

const char* const Usage = "usage: karbules-cli [--settings FILE] COMMAND\n"
                          "\n"
                          "commands:\n"
                          "  index FILE...          index karbule files (writes FILE.ndx)\n"
                          "  select INDEXFILE...    pick karbules from these index files\n"
                          "  next [--seed N]        show the next karbule\n"
                          "  reset [--yes]          show every karbule again from the start\n"
                          "  list                   the selected files, their chance and progress\n"
                          "  --help, --version\n";

class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TContext {
    std::string iniFileName;
    std::vector<std::string> args; // after the command's name
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

std::string Absolute(const std::string& path) {
    if (path.empty()) throw EKarbuleError("Cannot open file '': an empty name names no file");
    return std::filesystem::absolute(path).lexically_normal().string();
}

void RequireArguments(const TContext& c, const char* what) {
    if (c.args.empty()) throw EUsage(std::string("missing ") + what);
}

// Message boxes break lines with CR; a terminal wants LF.
std::string ForTerminal(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

int IndexCommand(TContext& c) {
    RequireArguments(c, "karbule file");
    int created = 0;
    int result = ExitOk;
    for (const auto& arg : c.args) {
        const auto file = Absolute(arg);
        try {
            if (CreateIndex(file).Separators == 0) {
                c.err << ForTerminal(NotAKarbuleFileText(file)) << '\n';
                result = ExitFailed;
                continue;
            }
            ++created;
        } catch (const EKarbuleError& e) {
            // As in the window, a file that cannot be read or indexed stops
            // the command, and no count of successes is reported.
            c.err << e.what() << '\n';
            return ExitFailed;
        }
    }
    c.out << CreatedIndexesText(created) << '\n';
    return result;
}

int SelectCommand(TContext& c) {
    RequireArguments(c, "index file");
    std::vector<std::string> files;
    for (const auto& arg : c.args)
        files.push_back(Absolute(arg));
    TIniFile ini(c.iniFileName);
    const auto list = SelectKarbuleFiles(ini, files);
    c.out << SelectedIndexFilesText(static_cast<int>(list.IndexFiles.size())) << '\n';
    return ExitOk;
}

std::uint64_t ParseSeed(const TContext& c) {
    if (c.args.empty()) return SeedFromClock();
    if (c.args.size() != 2 || c.args[0] != "--seed") throw EUsage("next takes only --seed N");
    const auto seed = ParseInt64(c.args[1]);
    if (!seed || *seed < 0) throw EUsage("--seed needs a whole number of 0 or more");
    return static_cast<std::uint64_t>(*seed);
}

TFileList LoadList(const TIniFile& ini, std::ostream& err) {
    std::string warning;
    auto list = LoadFileList(ini, &warning);
    if (!warning.empty()) err << warning << '\n';
    return list;
}

int NextCommand(TContext& c) {
    TMersenneRandom random(ParseSeed(c));
    // From reading the walk to storing it, no other copy may pick: each
    // karbule is shown once, and nobody's selection is written back over.
    const TSettingsLock lock(c.iniFileName);
    const TIniFile ini(c.iniFileName);
    TStoredOptions options;
    LoadOptions(ini, options);
    const auto list = LoadList(ini, c.err);
    if (list.IndexFiles.empty()) {
        c.err << NoKarbuleFilesText << '\n' << NoKarbuleFilesStatus << '\n';
        return ExitFailed;
    }
    const auto result = PickKarbule(c.iniFileName, list, options.Settings.Pondered, random);
    for (const auto& line : result.Lines)
        c.out << line << '\n';
    c.out.flush();
    c.err << result.Status << '\n';
    // Shown first: a progress that cannot be stored leaves the karbule shown.
    StoreProgress(c.iniFileName, result);
    return ExitOk;
}

int ResetCommand(TContext& c) {
    const bool confirmed = c.args.size() == 1 && c.args[0] == "--yes";
    if (!c.args.empty() && !confirmed) throw EUsage("reset takes only --yes");
    if (!confirmed) {
        c.out << ResetQuestionText << " [y/N] " << std::flush;
        std::string answer;
        std::getline(c.in, answer);
        answer = AsciiLower(TrimBlanks(answer));
        if (answer != "y" && answer != "yes") return ExitOk;
    }
    TIniFile ini(c.iniFileName);
    ResetKarbules(ini);
    c.out << "Every karbule file starts afresh\n";
    return ExitOk;
}

std::string Percent(double share) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << 100.0 * share << '%';
    return text.str();
}

int ListCommand(TContext& c) {
    if (!c.args.empty()) throw EUsage("list takes no arguments");
    const TIniFile ini(c.iniFileName);
    TStoredOptions options;
    LoadOptions(ini, options);
    const auto list = LoadList(ini, c.err);
    if (list.IndexFiles.empty()) {
        c.out << "No karbule files selected\n";
        return ExitOk;
    }
    const bool pondered = options.Settings.Pondered && list.TotalKarbules >= 0;
    c.out << (pondered ? "Weighted pick" : "Every file equally likely") << ", "
          << list.IndexFiles.size() << " files, " << list.TotalKarbules << " karbules\n";
    c.out << std::setw(8) << "weight" << std::setw(9) << "chance" << std::setw(7) << "round"
          << std::setw(8) << "index"
          << "  karbule file\n";
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < list.IndexFiles.size(); ++i) {
        const auto value = ParseInt64(list.CumulativeValues[i]);
        std::int64_t difference = 0;
        if (value && __builtin_sub_overflow(*value, previous, &difference))
            throw EKarbuleError("Value" + std::to_string(i) + " in " + c.iniFileName +
                                " is out of range; select the karbule files again");
        const auto weight = value ? std::optional(difference) : std::nullopt;
        if (value) previous = *value;
        std::string chance = "?";
        if (!pondered)
            chance = Percent(1.0 / static_cast<double>(list.IndexFiles.size()));
        else if (weight && list.TotalKarbules > 0)
            chance = Percent(static_cast<double>(*weight) / list.TotalKarbules);
        const auto karbuleFile = RemoveExt(list.IndexFiles[i]);
        const auto progress = ReadProgress(ini, karbuleFile);
        c.out << std::setw(8) << (weight ? std::to_string(*weight) : "?") << std::setw(9) << chance
              << std::setw(7) << progress.Round << std::setw(8) << progress.Index << "  "
              << karbuleFile << '\n';
    }
    return ExitOk;
}

int RunCommand(const std::string& command, TContext& c) {
    if (command == "index") return IndexCommand(c);
    if (command == "select") return SelectCommand(c);
    if (command == "next") return NextCommand(c);
    if (command == "reset") return ResetCommand(c);
    if (command == "list") return ListCommand(c);
    throw EUsage("unknown command '" + command + "'");
}

} // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    std::size_t at = 0;
    std::string iniFileName;
    try {
        if (at < args.size() && args[at] == "--settings") {
            if (at + 1 >= args.size()) throw EUsage("--settings needs a file");
            iniFileName = Absolute(args[at + 1]);
            at += 2;
        }
        if (at >= args.size()) throw EUsage("missing command");
        const std::string command = args[at++];
        if (command == "--help" || command == "-h") {
            out << Usage << "\nsettings file: "
                << (iniFileName.empty() ? SettingsFilePath(ExecutablePath()) : iniFileName) << '\n';
            return ExitOk;
        }
        if (command == "--version") {
            out << "karbules-cli " << VersionText << '\n';
            return ExitOk;
        }
        if (iniFileName.empty()) iniFileName = PrepareSettingsFile(ExecutablePath());
        TContext context{iniFileName,
                         {args.begin() + static_cast<std::ptrdiff_t>(at), args.end()},
                         in,
                         out,
                         err};
        return RunCommand(command, context);
    } catch (const EUsage& e) {
        err << "karbules-cli: " << e.what() << " (see karbules-cli --help)\n";
        return ExitUsage;
    } catch (const std::exception& e) {
        err << "karbules-cli: " << e.what() << '\n';
        return ExitFailed;
    }
}

} // namespace karbules
