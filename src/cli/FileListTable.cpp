#include "cli/FileListTable.h"

#include "format/TerminalText.h"
#include "session/CollectionsView.h"
#include "text/Translate.h"

#include <iomanip>
#include <optional>
#include <ostream>

namespace karbules::cli {

namespace {

std::string Known(const std::optional<std::int64_t>& number) {
    return number ? std::to_string(*number) : "?";
}

// "120 karbules", or "? karbules" when a file could not be counted.
std::string KarbulesText(const std::optional<std::int64_t>& count) {
    return Known(count) + " " + PluralText(count.value_or(-1), "karbule", "karbules");
}

} // namespace

void PrintFileList(std::ostream& out, TSession& session, const TFileList& list, bool pondered) {
    const TCollectionsView view = ViewFileList(session, list, pondered);
    const auto files = static_cast<std::int64_t>(view.Rows.size());
    // The line above the table speaks the user's language; the table keeps
    // its columns for scripts.
    // Translators: how a file is chosen, then "3 files", "120 karbules".
    out << FormatText(TranslateCore("%s, %s, %s"),
                      {TranslateCore(view.Pondered ? N_("Weighted pick")
                                                   : N_("Every file equally likely")),
                       CountText(files, "file", "files"), KarbulesText(view.Karbules)})
        << '\n';
    // karbules: the texts a file holds; weight: what the weighted pick
    // stored for it; chance: the share of picks that weight really gets.
    out << std::setw(9) << "karbules" << std::setw(8) << "weight" << std::setw(9) << "chance"
        << std::setw(7) << "round" << std::setw(8) << "index"
        << "  karbule file\n";
    for (const TCollectionRow& row : view.Rows) {
        out << std::setw(9) << Known(row.Karbules) << std::setw(8) << Known(row.Weight)
            << std::setw(9) << (row.Chance ? PercentText(*row.Chance) : "?") << std::setw(7)
            << row.Progress.Round << std::setw(8) << row.Progress.Index << "  " << row.Source;
        if (!row.Trouble.empty()) out << "  (" << row.Trouble << ")";
        out << '\n';
    }
}

} // namespace karbules::cli
