#include "NextCommand.h"

#include "Collections.h"
#include "DirectPick.h"
#include "FileListTable.h"
#include "KarbuleError.h"
#include "KarbuleSearch.h"
#include "NextOptions.h"
#include "Picking.h"
#include "Settings.h"
#include "SettingsLock.h"
#include "StaleIndex.h"
#include "TerminalText.h"
#include "Usage.h"
#include "UsualFunctions.h"

#include <limits>
#include <memory>
#include <ostream>

namespace karbules::cli {

namespace {

// A length filter draws again at most this often before it gives up.
constexpr int MaxDraws = 200;

void PrintKarbule(std::ostream& out, const TStringList& lines) {
    for (const auto& line : lines)
        out << line << '\n';
}

std::string NoFitText(const TNextOptions& options) {
    const char* kind = options.Length == TLengthFilter::Short ? "of at most" : "longer than";
    const auto bytes = static_cast<std::int64_t>(options.Divide);
    return "No karbule " + std::string(kind) + " " + CountText(bytes, "byte", "bytes") +
           " found in " + std::to_string(MaxDraws) + " draws";
}

// The selection cut down to the ROT13 ("-o") files, each keeping the weight
// it has in the whole selection.
TFileList Rot13Files(const TFileList& list) {
    TFileList cut;
    std::int64_t previous = 0;
    std::int64_t sum = 0;
    bool weighed = true;
    for (std::size_t i = 0; i < list.IndexFiles.size(); ++i) {
        const auto value = ParseInt64(list.CumulativeValues[i]);
        std::int64_t weight = 0;
        // A value out of range makes the weights unreadable, as a missing one.
        weighed = weighed && value && !__builtin_sub_overflow(*value, previous, &weight);
        if (value) previous = *value;
        if (!IsRot13File(RemoveExt(list.IndexFiles[i]))) continue;
        weighed = weighed && !__builtin_add_overflow(sum, weight, &sum);
        cut.IndexFiles.push_back(list.IndexFiles[i]);
        cut.CumulativeValues.push_back(std::to_string(sum));
    }
    // Without readable weights the cut list is picked from uniformly.
    weighed = weighed && sum > 0 && sum <= std::numeric_limits<std::int32_t>::max();
    cut.TotalKarbules = weighed ? static_cast<std::int32_t>(sum) : -1;
    return cut;
}

class TNext {
public:
    TNext(TContext& c, TNextOptions options)
        : FContext(c), FOptions(std::move(options)),
          FRandom(FOptions.Seed ? *FOptions.Seed : SeedFromClock()) {}

    int Run() {
        if (FOptions.ListFiles) return ListSelection();
        if (FOptions.Pattern) return Search();
        if (!FOptions.Files.empty()) return PickFromGivenFiles();
        return PickFromSelection();
    }

private:
    // Shows the source after the karbule has reached standard output: the
    // path alone on its line, not a message, so that scripts can read it.
    void Shown(const TStringList& lines, const std::string& karbuleFile) {
        PrintKarbule(FContext.Out, lines);
        RequireWritten(FContext.Out);
        if (FOptions.ShowSource)
            FContext.Err << CollectionSource(karbuleFile, CollectionsFolder()) << '\n';
    }

    bool Pondered(const TIniFile& ini) const {
        if (FOptions.Equal) return false;
        TStoredOptions stored;
        LoadOptions(ini, stored);
        return stored.Settings.Pondered;
    }

    TFileList Selection(const TIniFile& ini) const {
        TFileList list = LoadList(ini, FContext.Err);
        return FOptions.Rot13Only ? Rot13Files(list) : list;
    }

    int NoFiles() const {
        // The window's notice points to its menus; a terminal has commands.
        Tell(FContext.Err, FOptions.Rot13Only
                               ? "No ROT13 (\"-o\") karbule files are selected"
                               : "No karbule files are selected; add some with karbules-cli add "
                                 "PATH..., or index and select them");
        return ExitFailed;
    }

    int ListSelection() {
        const TIniFile ini(FContext.IniFileName);
        const TFileList list = Selection(ini);
        if (list.IndexFiles.empty()) return NoFiles();
        PrintFileList(FContext.Out, ini, list, Pondered(ini));
        return ExitOk;
    }

    int PickFromSelection() {
        // From reading the walk to storing it, stale indexes rebuilt on the
        // way, no other copy may pick: each karbule is shown once, and
        // nobody's selection is written back over.
        const TSettingsLock lock(FContext.IniFileName);
        const TIniFile ini(FContext.IniFileName);
        const TFileList list = Selection(ini);
        if (list.IndexFiles.empty()) return NoFiles();
        const bool pondered = Pondered(ini);
        RefreshStaleIndexes(list);
        for (int draw = 0; draw < MaxDraws; ++draw) {
            const TPickResult pick = PickKarbule(FContext.IniFileName, list, pondered, FRandom);
            if (FitsLength(pick.Lines, FOptions)) {
                // Stored only once the karbule is out: one that could not be
                // written is due again.
                Shown(pick.Lines, pick.KarbuleFile);
                StoreProgress(FContext.IniFileName, pick);
                return ExitOk;
            }
            // A karbule the filter hides still takes its turn in the walk.
            StoreProgress(FContext.IniFileName, pick);
        }
        Tell(FContext.Err, NoFitText(FOptions));
        return ExitFailed;
    }

    std::vector<std::string> GivenFiles() const {
        std::vector<std::string> files;
        for (const auto& file : FOptions.Files)
            files.push_back(Absolute(file));
        return files;
    }

    int PickFromGivenFiles() {
        const TIniFile ini(FContext.IniFileName);
        const bool pondered = Pondered(ini);
        const TDirectPicker picker(GivenFiles());
        for (int draw = 0; draw < MaxDraws; ++draw) {
            const TDirectPick pick = picker.Pick(pondered, FRandom);
            if (!FitsLength(pick.Lines, FOptions)) continue;
            Shown(pick.Lines, pick.KarbuleFile);
            return ExitOk;
        }
        Tell(FContext.Err, NoFitText(FOptions));
        return ExitFailed;
    }

    std::vector<std::string> FilesToSearch() const {
        if (!FOptions.Files.empty()) return GivenFiles();
        const TIniFile ini(FContext.IniFileName);
        std::vector<std::string> files;
        for (const auto& indexFile : Selection(ini).IndexFiles)
            files.push_back(RemoveExt(indexFile));
        return files;
    }

    int Search() {
        std::unique_ptr<TKarbuleMatcher> matcher;
        try {
            matcher = std::make_unique<TKarbuleMatcher>(*FOptions.Pattern, FOptions.IgnoreCase);
        } catch (const EBadPattern& e) {
            throw EUsage(e.what());
        }
        const auto files = FilesToSearch();
        if (files.empty()) return NoFiles();
        const std::string linkFolder = CollectionsFolder();
        int matches = 0;
        for (const auto& file : files) {
            const std::string source = CollectionSource(file, linkFolder);
            const bool finished = SearchKarbuleFile(file, *matcher, [&](const TStringList& lines) {
                if (!FitsLength(lines, FOptions)) return true;
                PrintKarbule(FContext.Out, lines);
                FContext.Out << "%\n";
                FContext.Err << source << '\n';
                ++matches;
                return FContext.Out.good();
            });
            if (!finished) break;
        }
        RequireWritten(FContext.Out);
        if (matches > 0) return ExitOk;
        Tell(FContext.Err, "No karbule matches " + *FOptions.Pattern);
        return ExitFailed;
    }

    TContext& FContext;
    TNextOptions FOptions;
    TMersenneRandom FRandom;
};

} // namespace

int NextCommand(TContext& c) {
    TNextOptions options = ParseNextOptions(c.Args);
    if (options.Help) {
        PrintHelp(c.Out, c.IniFileName);
        return ExitOk;
    }
    return TNext(c, std::move(options)).Run();
}

} // namespace karbules::cli
