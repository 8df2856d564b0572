#include "ui/WindowPlace.h"

#include <algorithm>

namespace {

// The bar's height, and how much of it must show for a drag to take it.
constexpr int BarHeight = 23;
constexpr int GripWidth = 120;

} // namespace

bool PlaceIsVisible(const QRect& window, const QList<QRect>& screens) {
    const QRect bar(window.topLeft(), QSize(window.width(), BarHeight));
    const int grip = std::min(window.width(), GripWidth);
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect shown = bar.intersected(screen);
        return shown.height() == BarHeight && shown.width() >= grip;
    });
}
