/*
 * Renders the emblem through one SVG renderer, created on first use and shared by all drawing
 * here. KarbulesIcon wraps an engine whose pixmap requests end in KarbulesEmblem, while its paint
 * draws straight onto the caller's painter.
 */
#include "ui/Emblem.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

// The drawing is compiled into this library, which the executable links
// statically: the resource needs registering by hand, outside any namespace.
static void LoadDrawingResource() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(emblem);
        return true;
    }();
    (void)loaded;
}

namespace {

const QString DrawingResource = QStringLiteral(":/karbules/icons/karbules.svg");

QSvgRenderer& Drawing() {
    // The renderer loads the drawing in its constructor, so the resource must be registered first.
    LoadDrawingResource();
    static QSvgRenderer renderer(DrawingResource);
    return renderer;
}

// Every size and mode asked for is drawn afresh from the vector drawing.
class TEmblemIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        Drawing().render(painter, QRectF(rect));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0) return QPixmap();
        // KarbulesEmblem multiplies by the scale again: a side of 32 at scale 2 is passed as 16
        // and drawn 32 pixels wide.
        return KarbulesEmblem(int(std::lround(side / scale)), scale);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64), QSize(256, 256)};
    }

    QIconEngine* clone() const override { return new TEmblemIconEngine; }
    QString key() const override { return QStringLiteral("karbules-emblem"); }
};

} // namespace

QPixmap KarbulesEmblem(int size, qreal devicePixelRatio) {
    const int pixels = int(std::lround(size * devicePixelRatio));
    QPixmap pixmap(pixels, pixels);
    // A new pixmap's contents are undefined until filled.
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is altered and returned.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        Drawing().render(&painter, QRectF(0, 0, pixels, pixels));
    }
    // Set only after drawing, so that the painter above works in real pixels: size 16 at ratio 2
    // fills 32 x 32.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon KarbulesIcon() {
    // The icon takes ownership of the engine.
    return QIcon(new TEmblemIconEngine);
}
