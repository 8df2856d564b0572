#pragma once

#include <QPixmap>

// The program's 16 x 16 emblem, drawn until an icon resource exists: a
// light "K" on a dark rounded square, transparent around it.
QPixmap KarbulesEmblem();
