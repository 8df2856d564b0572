#pragma once

#include "session/CollectionsView.h"

#include <string>
#include <vector>

// The Collections dialog's texts for the selection as the session gives it,
// in the Linux window's words and the user's number forms.

// The line above the list: how the files are weighed, their number and
// their karbules ("?" while one cannot be counted); what to do when none
// is selected.
std::wstring CollectionsSummary(const karbules::TCollectionsView& view);

// The list's columns, in order.
enum TCollectionsColumn {
    FileColumn,
    KarbulesColumn,
    ChanceColumn,
    RoundColumn,
    PlaceColumn,
    StateColumn,
    CollectionsColumns
};
std::wstring CollectionsHeading(TCollectionsColumn column);

// A row's cells: the file the user added, its karbules, its chance, the
// walk as a person counts it (rounds from 1; the place in the file of the
// karbule due next, the file's first being 1), and "ok" or its trouble.
std::vector<std::wstring> CollectionCells(const karbules::TCollectionRow& row);
