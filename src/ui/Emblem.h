#pragma once

#include <QIcon>
#include <QPixmap>

// The program's emblem, a light "K" on a dark rounded card, drawn from the
// one vector drawing that the installed icons come from as well.

// The emblem filling a square of size x size device-independent pixels, for
// a screen with the given device pixel ratio; transparent around the card.
QPixmap KarbulesEmblem(int size = 16, qreal devicePixelRatio = 1.0);

// The emblem as an icon that draws itself sharp at any size it is asked for.
QIcon KarbulesIcon();
