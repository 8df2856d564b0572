#include "search/KarbuleSearch.h"

#include "format/LineReader.h"
#include "format/TextEncoding.h"
#include "os/Files.h"
#include "pick/Picking.h"
#include "search/LiteralFilter.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <algorithm>

namespace karbules {

namespace {

// Whole karbules are gathered up to about this size before the pattern runs
// over them: large enough that a call of RE2 or memmem costs little per
// byte, small enough to stay in the cache.
constexpr std::size_t BatchBytes = 64u << 10;
constexpr std::uint64_t ProgressEveryBytes = 1u << 20;

bool IsSeparator(const std::string& line) {
    return line.size() == 1 && line[0] == '%';
}

std::uint64_t FileSize(const std::string& path) {
    std::error_code error;
    const TFileStatus status = os::StatusOf(path, error);
    return !error && status.IsRegular() ? status.Identity.Size : 0;
}

// Where a karbule of the batch starts: in the batch, and in its file.
struct TKarbuleStart {
    std::size_t At = 0;
    std::uint64_t Offset = 0;
    std::uint64_t Line = 1;
};

// One search over the files, file by file. A batch holds the lines of whole
// karbules, each line ended by LF whatever ended it in the file and without
// the separator lines, so that the pattern runs over many karbules in one
// call and a match never reaches into the next line.
class TSearchRun {
public:
    TSearchRun(const TKarbuleMatcher& matcher, const TSearchEvents& events, std::stop_token stop,
               std::uint64_t totalBytes)
        : FMatcher(matcher), FFilter(matcher.Query()), FEvents(events), FStop(std::move(stop)),
          FDecode(matcher.Query().Encoding == TPatternEncoding::Utf8) {
        FProgress.TotalBytes = totalBytes;
    }

    // False when the search was stopped.
    bool SearchFile(const std::string& path, std::size_t fileIndex) {
        TLineReader reader(path);
        FPath = &path;
        FFileIndex = fileIndex;
        FIdentity = TFileIdentity::Of(reader.Status());
        const bool rot13 = IsRot13File(path);
        FText.clear();
        FStarts.assign(1, TKarbuleStart{});
        std::uint64_t lineNumber = 0;
        std::uint64_t reported = 0;
        for (std::string line; reader.ReadLine(line);) {
            if (FStop.stop_requested()) return false;
            ++lineNumber;
            if (IsSeparator(line)) {
                FStarts.push_back({FText.size(), reader.Mark(), lineNumber + 1});
                if (FText.size() >= BatchBytes && !SearchBatch()) return false;
                continue;
            }
            if (rot13) line = Rot13(std::move(line));
            if (FDecode && !IsValidUtf8(line)) {
                // Matched as the characters it shows, reported as its bytes.
                FRawLines.push_back({FText.size(), line});
                line = Windows1252ToUtf8(line);
            }
            FText += line;
            FText += '\n';
            if (reader.Mark() - reported >= ProgressEveryBytes) {
                reported = reader.Mark();
                Report(reported);
            }
        }
        if (!SearchBatch()) return false;
        FDoneBytes += reader.Mark();
        Report(0);
        return true;
    }

    // A file that could not be searched counts as read.
    void SkipFile(const std::string& path) {
        FDoneBytes += FileSize(path);
        Report(0);
    }

    std::uint64_t Matches() const { return FMatches; }

private:
    // Runs the pattern over the complete karbules of the batch and keeps
    // only the karbule that the last separator began. False when stopped.
    bool SearchBatch() {
        const bool found = FindInBatch();
        const TKarbuleStart open = FStarts.back();
        FStarts.assign(1, {0, open.Offset, open.Line});
        FText.clear();
        FRawLines.clear();
        return found && !FStop.stop_requested();
    }

    bool FindInBatch() {
        const char* text = FText.data();
        const std::size_t size = FText.size();
        FFilter.Reset();
        std::size_t karbule = 0;
        for (std::size_t pos = 0; pos < size;) {
            if (FStop.stop_requested()) return false;
            // Where a match may be: no karbule before it holds one.
            const std::size_t at =
                FFilter.Active() ? FFilter.Find(text, pos, size) : FMatcher.Find(text, pos, size);
            // Past the last line end there is no line to match.
            if (at >= size) return true;
            while (karbule + 1 < FStarts.size() && FStarts[karbule + 1].At <= at)
                ++karbule;
            const std::size_t begin = FStarts[karbule].At;
            const std::size_t end = karbule + 1 < FStarts.size() ? FStarts[karbule + 1].At : size;
            pos = end;
            // A literal is only a hint; a match the pattern found stands.
            if (FFilter.Active() && !FMatcher.MatchesLine(text + begin, end - 1 - begin)) continue;
            if (!Found(FStarts[karbule], begin, end)) return false;
        }
        return true;
    }

    bool Found(const TKarbuleStart& start, std::size_t begin, std::size_t end) {
        FLines.clear();
        auto raw =
            std::lower_bound(FRawLines.begin(), FRawLines.end(), begin,
                             [](const TRawLine& line, std::size_t at) { return line.At < at; });
        for (std::size_t at = begin; at < end;) {
            const std::size_t lineEnd = FText.find('\n', at);
            if (raw != FRawLines.end() && raw->At == at)
                FLines.push_back((raw++)->Bytes);
            else
                FLines.emplace_back(FText, at, lineEnd - at);
            at = lineEnd + 1;
        }
        ++FMatches;
        const TSearchMatch match{*FPath, FFileIndex, FIdentity, start.Offset, start.Line, FLines};
        return FEvents.OnMatch(match);
    }

    // inFile: how far the current file has been read; 0 between files.
    void Report(std::uint64_t inFile) {
        if (!FEvents.OnProgress) return;
        FProgress.DoneBytes = std::min(FDoneBytes + inFile, FProgress.TotalBytes);
        FEvents.OnProgress(FProgress);
    }

    const TKarbuleMatcher& FMatcher;
    TLiteralFilter FFilter;
    const TSearchEvents& FEvents;
    std::stop_token FStop;
    TSearchProgress FProgress;
    std::uint64_t FDoneBytes = 0;
    std::uint64_t FMatches = 0;

    const std::string* FPath = nullptr;
    std::size_t FFileIndex = 0;
    TFileIdentity FIdentity;
    std::string FText;
    std::vector<TKarbuleStart> FStarts; // the last one begins the karbule still open
    TStringList FLines;

    // A UTF-8 pattern reads a line that is no valid UTF-8 as Windows-1252, as
    // the window shows it; the batch holds the decoded text, and here the
    // bytes of each such line, by where it starts in the batch.
    struct TRawLine {
        std::size_t At = 0;
        std::string Bytes;
    };
    const bool FDecode;
    std::vector<TRawLine> FRawLines;
};

} // namespace

TSearchOutcome SearchKarbules(const std::vector<std::string>& karbuleFiles,
                              const TKarbuleMatcher& matcher, const TSearchEvents& events,
                              std::stop_token stop) {
    std::uint64_t total = 0;
    if (events.OnProgress)
        for (const auto& file : karbuleFiles)
            total += FileSize(file);
    TSearchRun run(matcher, events, stop, total);
    TSearchOutcome outcome;
    for (std::size_t i = 0; i < karbuleFiles.size() && !outcome.Stopped; ++i) {
        try {
            outcome.Stopped = !run.SearchFile(karbuleFiles[i], i);
        } catch (const EKarbuleError& error) {
            if (!events.OnFileError) throw;
            ++outcome.FailedFiles;
            events.OnFileError(karbuleFiles[i], error.what());
            run.SkipFile(karbuleFiles[i]);
        }
        if (stop.stop_requested()) outcome.Stopped = true;
    }
    outcome.Matches = run.Matches();
    return outcome;
}

TStringList ReadFoundKarbule(const std::string& karbuleFile, const TFileIdentity& identity,
                             std::uint64_t offset) {
    TLineReader reader(karbuleFile);
    if (!(TFileIdentity::Of(reader.Status()) == identity) || !reader.MoveToMark(offset))
        throw EKarbuleError(FormatText(TranslateCore("Cannot show the karbule found in %s: the "
                                                     "file changed after the search; search again"),
                                       {karbuleFile}));
    const bool rot13 = IsRot13File(karbuleFile);
    TStringList lines;
    for (std::string line; reader.ReadLine(line) && !IsSeparator(line);)
        lines.push_back(rot13 ? Rot13(std::move(line)) : std::move(line));
    return lines;
}

} // namespace karbules
