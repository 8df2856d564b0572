#pragma once

#include <QString>
#include <QStringList>

namespace karbules {

// Turns a stored filter "Description|pattern|Description|pattern" (a pattern
// may hold several globs separated by ";") into the name filters of
// QFileDialog, one "Description (glob glob)" entry per pair. "*.*" means
// every file, as it does on Windows, so it becomes "*": on Linux "*.*" would
// hide the names without a dot. A description without a pattern is dropped.
QStringList ToQtNameFilters(const QString& filter);

} // namespace karbules
