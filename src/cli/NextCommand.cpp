/*
 * Carries out next: picks and prints one karbule, lists the candidate files, or prints the
 * karbules that match a pattern. NextCommand parses the flags and gives them to a TNext, whose Run
 * chooses one of four paths. Request turns the flags into the terms the session picks or lists by,
 * and FForm settles how lines are printed. Karbules and file lists go to Out, while sources and
 * notices go to Err. A pick from the selection must be loaded, drawn, written out and then stored,
 * in that order.
 */
#include "cli/NextCommand.h"

#include "cli/FileListTable.h"
#include "cli/NextOptions.h"
#include "cli/Usage.h"
#include "format/TerminalText.h"
#include "pick/Collections.h"
#include "search/KarbuleSearch.h"
#include "session/Session.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <memory>
#include <ostream>

namespace karbules::cli {

namespace {

void PrintKarbule(std::ostream& out, const TStringList& lines, const TKarbuleForm& form) {
    for (const auto& line : lines)
        out << KarbuleLineText(line, form) << '\n';
}

// Decoded for a UTF-8 locale unless --raw asks for the bytes; controls
// made harmless for a terminal, kept for a pipe or a file.
TKarbuleForm FormFor(const TOutputTerminal& terminal, bool raw) {
    TKarbuleForm form;
    form.Decode = !raw && IsUtf8Charset(terminal.Charset);
    form.ShowControls = terminal.IsTerminal;
    form.EightBitControls = IsSingleByteCharset(terminal.Charset);
    return form;
}

// Divide is the limit in bytes for both wordings; whatever is not Short gets the "longer than"
// text.
std::string NoFitText(const TNextOptions& options) {
    const auto bytes = CountText(static_cast<std::int64_t>(options.Divide), "byte", "bytes");
    const char* text = options.Length == TLengthFilter::Short
                           ? N_("No karbule of at most %s found in %s draws")
                           : N_("No karbule longer than %s found in %s draws");
    return FormatText(TranslateCore(text), {bytes, std::to_string(MaxFilterDraws)});
}

class TNext {
public:
    TNext(TContext& c, TNextOptions options)
        : FContext(c), FOptions(std::move(options)),
          FRandom(FOptions.Seed ? *FOptions.Seed : SeedFromClock()), FSession(c.IniFileName),
          FForm(FormFor(c.Terminal, FOptions.Raw)) {}

    // The order decides when flags meet: listing wins over a pattern, and a pattern over plain
    // picking, where given files replace the selection.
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
        PrintKarbule(FContext.Out, lines, FForm);
        RequireWritten(FContext.Out);
        if (FOptions.ShowSource)
            FContext.Err << CollectionSource(karbuleFile, CollectionsFolder()) << '\n';
    }

    TNextRequest Request() const {
        TNextRequest request;
        if (FOptions.Equal) request.Pondered = false;
        request.Rot13Only = FOptions.Rot13Only;
        // Without a length flag no filter is set here, so Divide alone has no effect. The lambda
        // holds this, so a request must not outlive its TNext.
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
        Tell(FContext.Err,
             TranslateCore(FOptions.Rot13Only
                               ? N_("No ROT13 (\"-o\") karbule files are selected")
                               : N_("No karbule files are selected; add some with karbules-cli "
                                    "add PATH..., or index and select them")));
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

    // Works without LoadList and StorePending: the given paths are the whole choice, and nothing
    // is stored here afterwards. Any status but Picked is told as a failed length filter.
    int PickFromGivenFiles() {
        const TNextOutcome next = FSession.NextFrom(GivenFiles(), Request(), FRandom);
        if (next.Status != TNextStatus::Picked) {
            Tell(FContext.Err, NoFitText(FOptions));
            return ExitFailed;
        }
        Shown(next.Pick.Lines, next.Pick.KarbuleFile);
        return ExitOk;
    }

    // Loads the list only when no files were given, so an empty result comes from the selection,
    // which is what NoFiles speaks of.
    std::vector<std::string> FilesToSearch() {
        if (!FOptions.Files.empty()) return GivenFiles();
        LoadList(FSession, FContext.Err);
        return FSession.KarbuleFiles(Request());
    }

    int Search() {
        TSearchQuery query;
        query.Pattern = *FOptions.Pattern;
        query.IgnoreCase = FOptions.IgnoreCase;
        // A UTF-8 locale types its patterns in UTF-8: "." is one character
        // and -i folds every letter, not ASCII alone.
        if (IsUtf8Charset(FContext.Terminal.Charset)) query.Encoding = TPatternEncoding::Utf8;
        // The pattern is compiled before any list is loaded, and a bad one is rethrown as EUsage,
        // so that RunCli returns ExitUsage instead of ExitFailed.
        std::unique_ptr<TKarbuleMatcher> matcher;
        try {
            matcher = std::make_unique<TKarbuleMatcher>(query);
        } catch (const EBadPattern& e) {
            throw EUsage(e.what());
        }
        const auto files = FilesToSearch();
        if (files.empty()) return NoFiles();
        const std::string linkFolder = CollectionsFolder();
        // Runs parallel to files: match.FileIndex picks the entry, so both must keep the same
        // order and length.
        std::vector<std::string> sources; // each file's, named once
        for (const auto& file : files)
            sources.push_back(CollectionSource(file, linkFolder));
        int matches = 0;
        TSearchEvents events;
        events.OnMatch = [&](const TSearchMatch& match) {
            // A karbule of the wrong length is passed over and not counted, so a search whose
            // matches are all filtered out ends with the "No karbule matches" notice.
            if (!FitsLength(match.Lines, FOptions)) return true;
            PrintKarbule(FContext.Out, match.Lines, FForm);
            // A "%" line closes each karbule, as the separator in karbule files does; the source
            // goes to Err, so Out holds karbules alone.
            FContext.Out << "%\n";
            FContext.Err << sources[match.FileIndex] << '\n';
            ++matches;
            // False once Out has failed asks the search to stop; RequireWritten below then deals
            // with the failure.
            return FContext.Out.good();
        };
        SearchKarbules(files, *matcher, events);
        RequireWritten(FContext.Out);
        if (matches > 0) return ExitOk;
        Tell(FContext.Err, FormatText(TranslateCore("No karbule matches %s"), {*FOptions.Pattern}));
        return ExitFailed;
    }

    TContext& FContext;
    // Must be declared before FRandom and FForm: members are initialised in this order, and both
    // read FOptions after the parameter has been moved into it.
    TNextOptions FOptions;
    TMersenneRandom FRandom;
    TSession FSession;
    TKarbuleForm FForm;
};

} // namespace

int NextCommand(TContext& c) {
    TNextOptions options = ParseNextOptions(c.Args);
    // Help returns before a TNext exists, so no session is opened for it.
    if (options.Help) {
        PrintHelp(c.Out, c.IniFileName);
        return ExitOk;
    }
    return TNext(c, std::move(options)).Run();
}

} // namespace karbules::cli
