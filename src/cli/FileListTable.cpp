#include "FileListTable.h"

#include "Collections.h"
#include "CollectionsView.h"
#include "KarbuleError.h"
#include "Picking.h"
#include "TerminalText.h"
#include "Translate.h"
#include "UsualFunctions.h"

#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

namespace karbules::cli {

namespace {

std::string Percent(double share) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << 100.0 * share << '%';
    return text.str();
}

// The trouble of the karbule file and its index, in one pair of brackets;
// empty when both can be read.
std::string Marks(const std::string& karbuleFile, const std::string& indexFile) {
    const std::string trouble = CollectionTrouble(karbuleFile, indexFile);
    return trouble.empty() ? trouble : "  (" + trouble + ")";
}

} // namespace

void PrintFileList(std::ostream& out, TSession& session, const TFileList& list, bool pondered) {
    pondered = pondered && list.TotalKarbules >= 0;
    const auto files = static_cast<std::int64_t>(list.IndexFiles.size());
    // The line above the table speaks the user's language; the table keeps
    // its columns for scripts.
    // TRANSLATORS: how a file is chosen, then "3 files", "120 karbules".
    out << FormatText(
               TranslateCore("%s, %s, %s"),
               {TranslateCore(pondered ? N_("Weighted pick") : N_("Every file equally likely")),
                CountText(files, "file", "files"),
                CountText(list.TotalKarbules, "karbule", "karbules")})
        << '\n';
    out << std::setw(8) << "weight" << std::setw(9) << "chance" << std::setw(7) << "round"
        << std::setw(8) << "index"
        << "  karbule file\n";
    const std::string linkFolder = CollectionsFolder();
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < list.IndexFiles.size(); ++i) {
        const auto value = ParseInt64(list.CumulativeValues[i]);
        std::int64_t difference = 0;
        if (value && __builtin_sub_overflow(*value, previous, &difference))
            throw EKarbuleError(
                FormatText(TranslateCore("Value%s in %s is out of range; select the karbule files "
                                         "again"),
                           {std::to_string(i), session.FileName()}));
        const auto weight = value ? std::optional(difference) : std::nullopt;
        if (value) previous = *value;
        std::string chance = "?";
        if (!pondered)
            chance = Percent(1.0 / static_cast<double>(list.IndexFiles.size()));
        else if (weight && list.TotalKarbules > 0)
            chance = Percent(static_cast<double>(*weight) / list.TotalKarbules);
        const auto karbuleFile = RemoveExt(list.IndexFiles[i]);
        const auto progress = session.Progress(karbuleFile);
        out << std::setw(8) << (weight ? std::to_string(*weight) : "?") << std::setw(9) << chance
            << std::setw(7) << progress.Round << std::setw(8) << progress.Index << "  "
            << CollectionSource(karbuleFile, linkFolder) << Marks(karbuleFile, list.IndexFiles[i])
            << '\n';
    }
}

} // namespace karbules::cli
