#pragma once

#include <QCoreApplication>
#include <QString>

// The filter of the dialogs that save a karbule or choose the favourites
// file, in the "Description|pattern|..." form the desktop interface takes.
inline QString TextFilesFilter() {
    return QCoreApplication::translate("TfMain", "Text files (*.txt)|*.txt|All files (*.*)|*.*");
}
