#include "FormLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

bool TextFits(const QWidget& widget) {
    if (widget.hasHeightForWidth()) return widget.heightForWidth(widget.width()) <= widget.height();
    return widget.sizeHint().width() <= widget.width();
}

} // namespace

void CentreOnScreen(QWidget& form, const QWidget* owner) {
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    form.move(screen->availableGeometry().center() - form.rect().center());
}

void FitTextToBox(QWidget& widget) {
    constexpr qreal SmallestPointSize = 6;
    QFont font = widget.font();
    while (!TextFits(widget) && font.pointSizeF() - 0.5 >= SmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        widget.setFont(font);
    }
}
