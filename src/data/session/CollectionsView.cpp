/*
 * Builds the rows of the collections view from a file list: stored weights, pick chances, walk
 * positions and the state of the files on disk. ViewCollections takes the session's current
 * selection and hands it to ViewFileList, which works out weights and chances for the whole list
 * first and then fills one row per index file. File problems end up as text or unset values in a
 * row, while a weight that overflows throws and yields no view. ResetProgress is the part that
 * writes, deleting the stored walk keys.
 */
#include "session/CollectionsView.h"

#include "os/Files.h"
#include "pick/Collections.h"
#include "pick/KarbuleTexts.h"
#include "pick/PickChances.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <iomanip>
#include <sstream>

namespace karbules {

namespace {

// The keys of a karbule file's walk in its section.
const std::string IndexKey = "Index";
const std::string RoundKey = "Round";

std::optional<std::int64_t> CountKarbules(const std::string& karbuleFile) {
    // A file we cannot read is marked by its trouble; its count is unknown.
    if (!FileTrouble(karbuleFile).empty()) return std::nullopt;
    // The check above does not open the file, so reading can still fail here, for instance when
    // the file vanishes in between; the count is then unset too.
    try {
        return static_cast<std::int64_t>(CountTexts(karbuleFile));
    } catch (const EKarbuleError&) {
        return std::nullopt;
    }
}

std::optional<std::int64_t> TotalOf(const std::vector<TCollectionRow>& rows) {
    std::int64_t total = 0;
    for (const auto& row : rows) {
        // One unknown count makes the whole total unknown, rather than a sum that is too low. No
        // rows at all give 0.
        if (!row.Karbules) return std::nullopt;
        total += *row.Karbules;
    }
    return total;
}

// The weight of each file: the difference of its running value from the
// one before; unset where a value cannot be read.
std::vector<std::optional<std::int64_t>> Weights(const TFileList& list,
                                                 const std::string& iniFileName) {
    std::vector<std::optional<std::int64_t>> weights;
    // Stored values are running sums: "10", "25", "40" give the weights 10, 15 and 15.
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < list.CumulativeValues.size(); ++i) {
        const auto value = ParseInt64(list.CumulativeValues[i]);
        if (!value) {
            // The unset entry keeps weights aligned with the list, and previous stays at the last
            // readable value: "5", "x", "12" give 5, unset, 7.
            weights.emplace_back();
            continue;
        }
        std::int64_t difference = 0;
        if (__builtin_sub_overflow(*value, previous, &difference))
            throw EKarbuleError(FormatText(
                TranslateCore("Value%s in %s is out of range; select the karbule files again"),
                {std::to_string(i), iniFileName}));
        weights.emplace_back(difference);
        previous = *value;
    }
    return weights;
}

} // namespace

std::string FileTrouble(const std::string& path) {
    const auto unreadable = [](const char* reason) {
        return FormatText(TranslateCore("unreadable: %s"), {reason});
    };
    std::error_code error;
    const TFileStatus status = os::StatusOf(path, error);
    // Tested before error, so that a file that is not there is reported as missing and not as
    // unreadable.
    if (!status.Exists()) return FormatText(TranslateCore("missing: %s"), {error.message()});
    if (error) return unreadable(error.message().c_str());
    if (status.IsFolder())
        return unreadable(std::make_error_code(std::errc::is_a_directory).message().c_str());
    if (!status.IsRegular()) return unreadable(TranslateCore("not a regular file"));
    if (!os::May(path, os::TMay::Read, error)) return unreadable(error.message().c_str());
    return {};
}

std::string CollectionTrouble(const std::string& karbuleFile, const std::string& indexFile) {
    const std::string trouble = FileTrouble(karbuleFile);
    const std::string index = FileTrouble(indexFile);
    if (index.empty()) return trouble;
    // Translators: %s is "missing: <reason>" or "unreadable: <reason>".
    if (trouble.empty()) return FormatText(TranslateCore("index %s"), {index});
    return FormatText(TranslateCore("%s; index %s"), {trouble, index});
}

TCollectionsView ViewFileList(TSession& session, const TFileList& list, bool pondered) {
    TCollectionsView view;
    view.TotalKarbules = list.TotalKarbules;
    // A negative total, such as the default -1, turns weighting off even when the caller asked for
    // it.
    view.Pondered = pondered && list.TotalKarbules >= 0;
    const auto weights = Weights(list, session.FileName());
    const auto chances = PickChances(list, view.Pondered);
    const std::string linkFolder = CollectionsFolder();
    for (std::size_t i = 0; i < list.IndexFiles.size(); ++i) {
        TCollectionRow row;
        row.IndexFile = list.IndexFiles[i];
        row.KarbuleFile = RemoveExt(row.IndexFile);
        row.Source = CollectionSource(row.KarbuleFile, linkFolder);
        row.Karbules = CountKarbules(row.KarbuleFile);
        // Weights holds one entry per cumulative value, so the list needs at least as many of
        // those as index files.
        row.Weight = weights[i];
        row.Chance = chances[i];
        row.Progress = session.Progress(row.KarbuleFile);
        row.Trouble = CollectionTrouble(row.KarbuleFile, row.IndexFile);
        view.Rows.push_back(std::move(row));
    }
    view.Karbules = TotalOf(view.Rows);
    return view;
}

TCollectionsView ViewCollections(TSession& session, bool pondered) {
    // The list is a reference into the session. It stays unchanged while rows are built because
    // Progress reads the settings without refreshing the selection.
    return ViewFileList(session, session.Selection(), pondered);
}

std::string PercentText(double share) {
    std::ostringstream text;
    // Rounded to one decimal, so three equal shares print as 33.3% each and need not add up to
    // 100.
    text << std::fixed << std::setprecision(1) << 100.0 * share << '%';
    return text.str();
}

void ResetProgress(TIniFile& ini, const std::vector<std::string>& karbuleFiles) {
    // Returns before Update, so an empty list causes no rewrite of the settings.
    if (karbuleFiles.empty()) return;
    ini.Update([&](TIniFile& w) {
        for (const auto& file : karbuleFiles) {
            // Also a walk that is read from a section in another case.
            const std::string read = ProgressSection(w, file);
            for (const std::string& section : {file, read}) {
                w.DeleteKey(section, IndexKey, ProgressMatch);
                w.DeleteKey(section, RoundKey, ProgressMatch);
            }
        }
    });
}

} // namespace karbules
