#include "KarbulesCli.h"

#include "CliContext.h"
#include "CollectionCommands.h"
#include "Collections.h"
#include "FileList.h"
#include "IndexFile.h"
#include "IniFile.h"
#include "KarbuleError.h"
#include "KarbulesVersion.h"
#include "NextCommand.h"
#include "Picking.h"
#include "Settings.h"
#include "SettingsLocation.h"
#include "UsualFunctions.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

namespace karbules {

namespace cli {

const char* const Usage =
    "usage: karbules-cli [--settings FILE] [COMMAND]\n"
    "\n"
    "commands:\n"
    "  index FILE...          index karbule files (writes FILE.ndx)\n"
    "  select INDEXFILE...    pick karbules from these index files\n"
    "  add PATH...            make karbule files, or the files of folders, usable\n"
    "                         and select them; read-only ones are linked from\n"
    "                         $XDG_DATA_HOME/karbules/collections and indexed there\n"
    "  remove PATH...         take files (or a folder's files) out of the selection\n"
    "  next [FLAGS] [FILE...] print the next karbule (also without a command)\n"
    "  reset [--yes]          show every karbule again from the start\n"
    "  list                   the selected files, their chance and progress\n"
    "  --help, --version\n"
    "\n"
    "flags of next:\n"
    "  -s, --short            only short karbules (at most -n bytes)\n"
    "  -l, --long             only long karbules (more than -n bytes)\n"
    "  -n, --length N         the length that divides short from long (160)\n"
    "  -c, --source           print the karbule's file on standard error\n"
    "  -e, --equal            every selected file equally likely\n"
    "  -f, --files            print the files and their chances, and exit\n"
    "  -o, --rot13            only ROT13 files (names ending in -o)\n"
    "  -a, --all              all files (the default)\n"
    "  -m, --match PATTERN    print every karbule with a line that matches the\n"
    "                         extended regular expression, each followed by a\n"
    "                         line %; its file goes to standard error\n"
    "  -i, --ignore-case      ignore letter case in -m\n"
    "      --seed N           seed the random choice\n"
    "  FILE...                pick once from these karbule files, leaving the\n"
    "                         selection and the walk untouched\n"
    "\n"
    "exit status: 0 done, 1 failed (no karbule fits, nothing matches, a file or\n"
    "standard output could not be written), 2 a wrong command line\n";

std::string Absolute(const std::string& path) {
    if (path.empty()) throw EKarbuleError("Cannot open file '': an empty name names no file");
    return std::filesystem::absolute(path).lexically_normal().string();
}

TFileList LoadList(const TIniFile& ini, std::ostream& err) {
    std::string warning;
    auto list = LoadFileList(ini, &warning);
    if (!warning.empty()) err << warning << '\n';
    return list;
}

namespace {

std::string Percent(double share) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << 100.0 * share << '%';
    return text.str();
}

} // namespace

void PrintFileList(std::ostream& out, const TIniFile& ini, const TFileList& list, bool pondered) {
    pondered = pondered && list.TotalKarbules >= 0;
    out << (pondered ? "Weighted pick" : "Every file equally likely") << ", "
        << list.IndexFiles.size() << " files, " << list.TotalKarbules << " karbules\n";
    out << std::setw(8) << "weight" << std::setw(9) << "chance" << std::setw(7) << "round"
        << std::setw(8) << "index"
        << "  karbule file\n";
    const std::string linkFolder = CollectionsFolder();
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < list.IndexFiles.size(); ++i) {
        const auto value = ParseInt64(list.CumulativeValues[i]);
        std::int64_t difference = 0;
        if (value && __builtin_sub_overflow(*value, previous, &difference))
            throw EKarbuleError("Value" + std::to_string(i) + " in " + ini.FileName() +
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
        out << std::setw(8) << (weight ? std::to_string(*weight) : "?") << std::setw(9) << chance
            << std::setw(7) << progress.Round << std::setw(8) << progress.Index << "  "
            << CollectionSource(karbuleFile, linkFolder) << '\n';
    }
}

void RequireWritten(std::ostream& out) {
    out.flush();
    if (!out) throw EKarbuleError("cannot write to standard output");
}

} // namespace cli

namespace {

using namespace cli;

void RequireArguments(const TContext& c, const char* what) {
    if (c.Args.empty()) throw EUsage(std::string("missing ") + what);
}

// Message boxes break lines with CR; a terminal wants LF.
std::string ForTerminal(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

int IndexCommand(TContext& c) {
    RequireArguments(c, "karbule file");
    std::vector<std::string> files;
    for (const auto& arg : c.Args)
        files.push_back(Absolute(arg));
    int created = 0;
    int result = ExitOk;
    try {
        CreateIndexes(files, [&](const std::string& file, const TIndexResult& index) {
            if (index.Separators > 0) {
                ++created;
                return;
            }
            c.Err << ForTerminal(NotAKarbuleFileText(file)) << '\n';
            result = ExitFailed;
        });
    } catch (const EKarbuleError& e) {
        // As in the window, a file that cannot be read or indexed stops
        // the command, and no count of successes is reported.
        c.Err << e.what() << '\n';
        return ExitFailed;
    }
    c.Out << CreatedIndexesText(created) << '\n';
    return result;
}

int SelectCommand(TContext& c) {
    RequireArguments(c, "index file");
    std::vector<std::string> files;
    for (const auto& arg : c.Args)
        files.push_back(Absolute(arg));
    TIniFile ini(c.IniFileName);
    const auto list = SelectKarbuleFiles(ini, files);
    c.Out << SelectedIndexFilesText(static_cast<int>(list.IndexFiles.size())) << '\n';
    return ExitOk;
}

int ResetCommand(TContext& c) {
    const bool confirmed = c.Args.size() == 1 && c.Args[0] == "--yes";
    if (!c.Args.empty() && !confirmed) throw EUsage("reset takes only --yes");
    if (!confirmed) {
        c.Out << ResetQuestionText << " [y/N] " << std::flush;
        std::string answer;
        std::getline(c.In, answer);
        answer = AsciiLower(TrimBlanks(answer));
        if (answer != "y" && answer != "yes") return ExitOk;
    }
    TIniFile ini(c.IniFileName);
    ResetKarbules(ini);
    c.Out << "Every karbule file starts afresh\n";
    return ExitOk;
}

int ListCommand(TContext& c) {
    if (!c.Args.empty()) throw EUsage("list takes no arguments");
    const TIniFile ini(c.IniFileName);
    TStoredOptions options;
    LoadOptions(ini, options);
    const auto list = LoadList(ini, c.Err);
    if (list.IndexFiles.empty())
        c.Out << "No karbule files selected\n";
    else
        PrintFileList(c.Out, ini, list, options.Settings.Pondered);
    RequireWritten(c.Out);
    return ExitOk;
}

int RunCommand(const std::string& command, TContext& c) {
    if (command == "index") return IndexCommand(c);
    if (command == "select") return SelectCommand(c);
    if (command == "next") return NextCommand(c);
    if (command == "reset") return ResetCommand(c);
    if (command == "list") return ListCommand(c);
    if (command == "add") return AddCommand(c);
    if (command == "remove") return RemoveCommand(c);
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
        // Without a command, or with flags first, it picks as next does.
        const bool picks = at >= args.size() ||
                           (args[at].size() > 1 && args[at][0] == '-' && args[at] != "--help" &&
                            args[at] != "-h" && args[at] != "--version");
        const std::string command = picks ? "next" : args[at++];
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
