#pragma once

#include <QCoreApplication>
#include <QString>

// Captions of the message boxes whose texts come from the core: the texts
// are shared with the terminal, the captions belong to the windows.

// Over "... is not a karbule file" when indexing or adding collections.
inline QString NotAKarbuleFileCaption() {
    return QCoreApplication::translate("TfMain", "Warning");
}

// Over the question whether to reset the karbules.
inline QString ResetQuestionCaption() {
    return QCoreApplication::translate("TfMain", "Confirmation");
}
