/*
 * Holds the matches as a flat two-column table that grows while a search runs. Restart sets the
 * files and their shown names and drops the rows, Append adds batches at the end, and Place turns
 * a row back into what is needed to read the karbule again. Each row refers to its file by index,
 * so both file lists must keep the order the worker searched in.
 */
#include "ui/SearchResults.h"

void TSearchResults::Restart(std::vector<std::string> karbuleFiles, QStringList shownNames) {
    beginResetModel();
    FFiles = std::move(karbuleFiles);
    FShownNames = std::move(shownNames);
    FRows.clear();
    endResetModel();
}

void TSearchResults::Append(const QList<TFoundKarbule>& batch) {
    if (batch.isEmpty()) return;
    const int first = int(FRows.size());
    // Qt wants the first and last new row, both inclusive: with 5 rows held, a batch of 3
    // announces rows 5 to 7. An empty batch would give a last row before the first, hence the
    // return above.
    beginInsertRows({}, first, first + int(batch.size()) - 1);
    FRows.insert(FRows.end(), batch.begin(), batch.end());
    endInsertRows();
}

std::optional<TSearchResults::TPlace> TSearchResults::Place(int row) const {
    // The sign is tested before the cast, because -1, the row of an invalid index, would become a
    // huge unsigned number.
    if (row < 0 || std::size_t(row) >= FRows.size()) return std::nullopt;
    const TFoundKarbule& found = FRows[std::size_t(row)];
    if (found.FileIndex < 0 || std::size_t(found.FileIndex) >= FFiles.size()) return std::nullopt;
    return TPlace{FFiles[std::size_t(found.FileIndex)], found.Identity, found.Offset};
}

int TSearchResults::rowCount(const QModelIndex& parent) const {
    // Rows have no children; a count of 0 under a valid parent keeps the table flat.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TSearchResults::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSearchResults::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || std::size_t(index.row()) >= FRows.size()) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole)
        return {};
    const TFoundKarbule& found = FRows[std::size_t(index.row())];
    if (index.column() == KarbuleColumn) return found.Text;
    // An index outside the list gives an empty name here.
    const QString file = FShownNames.value(found.FileIndex);
    if (role == Qt::DisplayRole) return file;
    return tr("%1, line %2").arg(file).arg(found.FirstLine);
}

QVariant TSearchResults::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == KarbuleColumn ? tr("Karbule") : tr("File");
}
