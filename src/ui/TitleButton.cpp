/*
 * Paints a small title bar button in one of two ways, chosen once in the constructor: as a
 * character of the symbol font, or as lines drawn in paintEvent over the plain button.
 */
#include "ui/TitleButton.h"

#include <QFontDatabase>
#include <QPainter>

namespace {

// Asked once, of the font list: matching a missing font through the
// fallbacks costs a noticeable part of the window's start.
bool HasMarlett() {
    static const bool has = QFontDatabase::hasFamily(QStringLiteral("Marlett"));
    return has;
}

} // namespace

TTitleButton::TTitleButton(TGlyph glyph, QWidget* parent) : QToolButton(parent), FGlyph(glyph) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    FDrawOwnGlyph = !HasMarlett();
    // Without the font no text is set, so the base class paints no caption beneath the drawn
    // lines.
    if (FDrawOwnGlyph) return;
    QFont font(QStringLiteral("Marlett"));
    font.setPixelSize(11);
    setFont(font);
    setText(glyph == TGlyph::Minimize ? QStringLiteral("0") : QStringLiteral("r"));
}

void TTitleButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (!FDrawOwnGlyph) return;
    QPainter painter(this);
    QPen pen(palette().color(QPalette::ButtonText));
    pen.setWidth(2);
    painter.setPen(pen);
    // Five pixels are left free on each side: a button 20 pixels square gets its glyph between 5
    // and 14.
    const QRect box = rect().adjusted(5, 5, -5, -5);
    if (FGlyph == TGlyph::Minimize) {
        painter.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
        return;
    }
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.bottomLeft(), box.topRight());
}
