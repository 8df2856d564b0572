#include "FormLayout.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <algorithm>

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

void FitFormFont(QWidget& form) {
    constexpr qreal SmallestPointSize = 6;
    QList<QWidget*> captions;
    for (QWidget* child : form.findChildren<QWidget*>()) {
        // Push buttons are left out: their size hint never drops below a
        // minimum width, whatever their caption.
        const bool caption = qobject_cast<QLabel*>(child) || qobject_cast<QCheckBox*>(child);
        if (caption && !child->testAttribute(Qt::WA_SetFont)) captions.append(child);
    }
    const auto allFit = [&] {
        return std::all_of(captions.begin(), captions.end(),
                           [](const QWidget* w) { return TextFits(*w); });
    };
    QFont font = form.font();
    while (!allFit() && font.pointSizeF() - 0.5 >= SmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        form.setFont(font);
    }
}
