#pragma once

#include <QString>

// The filter of the dialogs that save a karbule or choose the favourites
// file, in the "Description|pattern|..." form the desktop interface takes.
inline const QString TextFilesFilter =
    QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
