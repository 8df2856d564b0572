#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// The keys of the main window's commands. A key works whatever else is held
// with it, and a Ctrl key with Ctrl and whatever else: each list holds every
// such combination, the plain one first, which is the one a menu shows.

// The key alone or with any of Shift, Ctrl, Alt and Meta.
QList<QKeySequence> AnyModifiers(Qt::Key key);

// Ctrl and the key, with any of Shift, Alt and Meta besides.
QList<QKeySequence> CtrlWithAny(Qt::Key key);

// Alt and the letter a caption underlines ("Ka&rbules": Alt+R), with any of
// Shift and Meta besides but never Ctrl; none when nothing is underlined.
QList<QKeySequence> MnemonicKeys(const QString& caption);
