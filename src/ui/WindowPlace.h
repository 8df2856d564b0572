#pragma once

#include <QList>
#include <QRect>

// Whether a window put at `window` (its client area, in screen pixels) can
// still be seen and taken by its bar on one of the screens: the bar's whole
// height and a good part of its width lie on one screen's usable area. A
// place stored on a screen that has gone since, or moved off by a change of
// resolution, fails and the window starts centred instead.
bool PlaceIsVisible(const QRect& window, const QList<QRect>& screens);

// Where a window of `size` (frame included) stands beside `owner` (its
// frame) without covering it: to its right, else its left, below, above,
// whichever lies whole on the owner's screen. Where none does, the place of
// those that covers the owner least, kept on the screen.
QPoint PlaceBeside(const QRect& owner, const QSize& size, const QList<QRect>& screens);
