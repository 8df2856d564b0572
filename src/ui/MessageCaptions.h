#pragma once

#include <QString>

// Captions of the message boxes whose texts come from the core: the texts
// are shared with the terminal, the captions belong to the windows.

// Over "... is not a karbule file" when indexing or adding collections.
inline const QString NotAKarbuleFileCaption = QStringLiteral("Warning");

// Over the question whether to reset the karbules.
inline const QString ResetQuestionCaption = QStringLiteral("Confirmation");
