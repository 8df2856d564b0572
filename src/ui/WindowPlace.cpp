#include "ui/WindowPlace.h"

#include <algorithm>

namespace {

// The bar's height, and how much of it must show for a drag to take it.
constexpr int BarHeight = 23;
constexpr int GripWidth = 120;
// Between a window and the one it stands beside.
constexpr int Gap = 8;

QRect ScreenOf(const QRect& window, const QList<QRect>& screens) {
    for (const QRect& screen : screens)
        if (screen.contains(window.center())) return screen;
    return screens.isEmpty() ? window : screens.first();
}

// The rectangle moved as little as it takes to lie on the screen; where it
// is larger, its top left corner stays on it.
QRect KeptOn(QRect place, const QRect& screen) {
    place.moveRight(std::min(place.right(), screen.right()));
    place.moveBottom(std::min(place.bottom(), screen.bottom()));
    place.moveLeft(std::max(place.left(), screen.left()));
    place.moveTop(std::max(place.top(), screen.top()));
    return place;
}

int Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : rect.width() * rect.height();
}

} // namespace

bool PlaceIsVisible(const QRect& window, const QList<QRect>& screens) {
    const QRect bar(window.topLeft(), QSize(window.width(), BarHeight));
    const int grip = std::min(window.width(), GripWidth);
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& screen) {
        const QRect shown = bar.intersected(screen);
        return shown.height() == BarHeight && shown.width() >= grip;
    });
}

QPoint PlaceBeside(const QRect& owner, const QSize& size, const QList<QRect>& screens) {
    const QRect screen = ScreenOf(owner, screens);
    // Level with the owner's top edge beside it, with its left edge above or below.
    const QRect candidates[] = {
        QRect(QPoint(owner.right() + 1 + Gap, owner.top()), size),
        QRect(QPoint(owner.left() - Gap - size.width(), owner.top()), size),
        QRect(QPoint(owner.left(), owner.bottom() + 1 + Gap), size),
        QRect(QPoint(owner.left(), owner.top() - Gap - size.height()), size),
    };
    for (const QRect& place : candidates)
        if (screen.contains(place)) return place.topLeft();
    QRect best = KeptOn(candidates[0], screen);
    for (const QRect& place : candidates) {
        const QRect kept = KeptOn(place, screen);
        if (Area(kept.intersected(owner)) < Area(best.intersected(owner))) best = kept;
    }
    return best.topLeft();
}
