#pragma once

#include <QCoreApplication>
#include <QString>

// Captions of message boxes that more than one command shows (the reset
// question's text is the core's, shared with the terminal).

// Over "... is not a karbule file" when indexing or adding collections.
inline QString NotAKarbuleFileCaption() {
    return QCoreApplication::translate("TfMain", "Warning");
}

// Over the question whether to reset the karbules.
inline QString ResetQuestionCaption() {
    return QCoreApplication::translate("TfMain", "Confirmation");
}
