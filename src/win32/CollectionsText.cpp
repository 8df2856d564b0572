/*
 * Turns the session's view of the selection into the translated texts of the summary line, the
 * column headings and the cells. The functions keep no state, and TCollectionsColumn ties a
 * heading to its cell.
 */
#include "win32/CollectionsText.h"

#include "pick/Picking.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

#include <algorithm>

using namespace karbules;

namespace {

const char* const Context = "TfCollections";

std::wstring SharePercent(double share) {
    // A share in per cent; %1 is the number, already in the language's form.
    return Arg(Tr(Context, "%1%"), {LocaleDecimal(100.0 * share)});
}

} // namespace

std::wstring CollectionsSummary(const TCollectionsView& view) {
    // Nothing to weigh or count: what to do instead.
    if (view.Rows.empty())
        return Tr(Context, "No karbule files are selected; add files or a folder");
    const std::wstring pick = view.Pondered ? Tr(Context, "Weighted by the number of karbules")
                                            : Tr(Context, "Every file equally likely");
    const std::wstring total = view.Karbules ? LocaleNumber(*view.Karbules) : L"?";
    return Arg(Tr(Context, "%1; files: %L2; karbules: %3"),
               {pick, LocaleNumber(std::int64_t(view.Rows.size())), total});
}

std::wstring CollectionsHeading(TCollectionsColumn column) {
    switch (column) {
    case FileColumn:
        return Tr(Context, "Karbule file");
    case KarbulesColumn:
        return Tr(Context, "Karbules");
    case ChanceColumn:
        return Tr(Context, "Chance");
    case RoundColumn:
        return Tr(Context, "Round");
    case PlaceColumn:
        return Tr(Context, "Place");
    case StateColumn:
    case CollectionsColumns:
        break;
    }
    // StateColumn and the count value both leave the switch for this line, so each enumerator
    // yields a text.
    return Tr(Context, "State");
}

std::vector<std::wstring> CollectionCells(const TCollectionRow& row) {
    // Sized in advance so that each cell is set by its column's number, whatever the order below.
    std::vector<std::wstring> cells(CollectionsColumns);
    cells[FileColumn] = Widen(row.Source);
    cells[KarbulesColumn] = row.Karbules ? LocaleNumber(*row.Karbules) : L"?";
    cells[ChanceColumn] = row.Chance ? SharePercent(*row.Chance) : L"?";
    // Rounds are stored from 0, so a stored 0 reads as round 1.
    cells[RoundColumn] = Arg(Tr(Context, "%L1 of %L2"),
                             {LocaleNumber(row.Progress.Round + 1), LocaleNumber(Rounds)});
    // Index is the karbule shown last, -1 before the first: -1 gives place 1 and 0 gives place 2.
    // Anything lower is raised to -1, so the place is at least 1.
    cells[PlaceColumn] = LocaleNumber(std::max<std::int64_t>(row.Progress.Index, -1) + 2);
    // Said, not left blank: a reader reads an empty cell as nothing at all.
    cells[StateColumn] = row.Trouble.empty() ? Tr(Context, "ok") : Widen(row.Trouble);
    return cells;
}
