#pragma once

#include "ui/SearchWorker.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// The karbules a search found, as the search dialog lists them: the first
// line and the file of each, in the order found. The rows keep only where
// each karbule lies, so that a search over a large collection that matches
// nearly everything does not keep all of it in memory twice.
class TSearchResults : public QAbstractTableModel {
    Q_OBJECT

public:
    enum TColumn { KarbuleColumn, FileColumn, ColumnCount };

    // A karbule that a row names: enough to read it again.
    struct TPlace {
        std::string KarbuleFile;
        karbules::TFileIdentity Identity;
        quint64 Offset = 0;
    };

    using QAbstractTableModel::QAbstractTableModel;

    // A new search over these files, with the names the list shows for them.
    void Restart(std::vector<std::string> karbuleFiles, QStringList shownNames);
    void Append(const QList<TFoundKarbule>& batch);

    std::optional<TPlace> Place(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<std::string> FFiles;
    QStringList FShownNames;
    // Grown a piece at a time: rows are never moved, so a search that finds
    // hundreds of thousands never stops the window to copy them all.
    std::deque<TFoundKarbule> FRows;
};
