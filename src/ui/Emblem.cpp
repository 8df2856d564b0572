#include "Emblem.h"

#include <QPainter>
#include <QPainterPath>

QPixmap KarbulesEmblem() {
    constexpr int Size = 16;
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    QPainterPath square;
    square.addRoundedRect(QRectF(0.5, 0.5, Size - 1, Size - 1), 3, 3);
    painter.fillPath(square, QColor(0x1f, 0x2a, 0x44));

    // Drawn as strokes, not from a font, so it looks the same everywhere.
    QPen pen(QColor(0xe8, 0xe8, 0xe8), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(5, 3), QPointF(5, 13));
    painter.drawLine(QPointF(11.5, 3), QPointF(6, 8));
    painter.drawLine(QPointF(7.5, 7.5), QPointF(11.5, 13));
    return pixmap;
}
