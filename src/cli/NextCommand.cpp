#include "NextCommand.h"

#include "Collections.h"
#include "DirectPick.h"
#include "FileListTable.h"
#include "KarbuleError.h"
#include "KarbuleSearch.h"
#include "NextOptions.h"
#include "Session.h"
#include "TerminalText.h"
#include "Usage.h"
#include "UsualFunctions.h"

#include <memory>
#include <ostream>

namespace karbules::cli {

namespace {

void PrintKarbule(std::ostream& out, const TStringList& lines) {
    for (const auto& line : lines)
        out << line << '\n';
}

std::string NoFitText(const TNextOptions& options) {
    const char* kind = options.Length == TLengthFilter::Short ? "of at most" : "longer than";
    const auto bytes = static_cast<std::int64_t>(options.Divide);
    return "No karbule " + std::string(kind) + " " + CountText(bytes, "byte", "bytes") +
           " found in " + std::to_string(MaxFilterDraws) + " draws";
}

class TNext {
public:
    TNext(TContext& c, TNextOptions options)
        : FContext(c), FOptions(std::move(options)),
          FRandom(FOptions.Seed ? *FOptions.Seed : SeedFromClock()), FSession(c.IniFileName) {}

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

    TNextRequest Request() const {
        TNextRequest request;
        if (FOptions.Equal) request.Pondered = false;
        request.Rot13Only = FOptions.Rot13Only;
        if (FOptions.Length != TLengthFilter::Any)
            request.Fits = [this](const TStringList& lines) { return FitsLength(lines, FOptions); };
        return request;
    }

    // The files the flags pick from, with the settings' warning told once.
    TFileList Candidates() {
        LoadList(FSession, FContext.Err);
        return FSession.Candidates(Request());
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
        const TFileList list = Candidates();
        if (list.IndexFiles.empty()) return NoFiles();
        PrintFileList(FContext.Out, FSession, list, FSession.Pondered(Request()));
        return ExitOk;
    }

    int PickFromSelection() {
        LoadList(FSession, FContext.Err);
        const TNextOutcome next = FSession.Next(Request(), FRandom);
        if (next.Status == TNextStatus::NothingSelected) return NoFiles();
        if (next.Status == TNextStatus::NothingFits) {
            Tell(FContext.Err, NoFitText(FOptions));
            return ExitFailed;
        }
        // Stored only once the karbule is out: one that could not be
        // written is due again, as the session drops it.
        Shown(next.Pick.Lines, next.Pick.KarbuleFile);
        FSession.StorePending();
        return ExitOk;
    }

    std::vector<std::string> GivenFiles() const {
        std::vector<std::string> files;
        for (const auto& file : FOptions.Files)
            files.push_back(Absolute(file));
        return files;
    }

    int PickFromGivenFiles() {
        const bool pondered = FSession.Pondered(Request());
        const TDirectPicker picker(GivenFiles());
        for (int draw = 0; draw < MaxFilterDraws; ++draw) {
            const TDirectPick pick = picker.Pick(pondered, FRandom);
            if (!FitsLength(pick.Lines, FOptions)) continue;
            Shown(pick.Lines, pick.KarbuleFile);
            return ExitOk;
        }
        Tell(FContext.Err, NoFitText(FOptions));
        return ExitFailed;
    }

    std::vector<std::string> FilesToSearch() {
        if (!FOptions.Files.empty()) return GivenFiles();
        std::vector<std::string> files;
        for (const auto& indexFile : Candidates().IndexFiles)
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
    TSession FSession;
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
