#pragma once

#include <QList>
#include <QRect>

// Whether a window put at `window` (its client area, in screen pixels) can
// still be seen and taken by its bar on one of the screens: the bar's whole
// height and a good part of its width lie on one screen's usable area. A
// place stored on a screen that has gone since, or moved off by a change of
// resolution, fails and the window starts centred instead.
bool PlaceIsVisible(const QRect& window, const QList<QRect>& screens);
