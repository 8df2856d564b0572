#include "ui/FormLayout.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

bool TextFits(const QWidget& widget) {
    if (widget.hasHeightForWidth()) return widget.heightForWidth(widget.width()) <= widget.height();
    return widget.sizeHint().width() <= widget.width();
}

// A child's place as the form was laid out, and where it goes.
struct TPlace {
    QWidget* Widget;
    QRect Was;
    int Left;
    int Width;
    int Right() const { return Left + Width; }
};

bool SameRow(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

// A frame drawn around other controls, which widens with them.
bool IsFrameAround(const TPlace& frame, const std::vector<TPlace>& places) {
    if (!qobject_cast<QFrame*>(frame.Widget) || qobject_cast<QLabel*>(frame.Widget)) return false;
    return std::any_of(places.begin(), places.end(), [&frame](const TPlace& other) {
        return other.Widget != frame.Widget && frame.Was.contains(other.Was);
    });
}

// Moves what stands right of a grown control, row by row and column by
// column, until nothing overlaps; true if anything moved.
bool PushRight(std::vector<TPlace>& places) {
    bool moved = false;
    for (const TPlace& a : places) {
        if (IsFrameAround(a, places)) continue;
        for (TPlace& b : places) {
            if (b.Was.left() <= a.Was.right() || !SameRow(a.Was, b.Was)) continue;
            const int gap = b.Was.left() - (a.Was.right() + 1);
            if (b.Left >= a.Right() + gap) continue;
            b.Left = a.Right() + gap;
            moved = true;
        }
    }
    for (const TPlace& a : places)
        for (TPlace& b : places)
            if (b.Was.left() == a.Was.left() && b.Left < a.Left) {
                b.Left = a.Left;
                moved = true;
            }
    return moved;
}

// A frame keeps the margin it had to the controls it holds.
void WidenFrames(std::vector<TPlace>& places) {
    for (TPlace& frame : places) {
        if (!IsFrameAround(frame, places)) continue;
        int wasRight = 0;
        int right = 0;
        for (const TPlace& inner : places) {
            if (inner.Widget == frame.Widget || !frame.Was.contains(inner.Was)) continue;
            wasRight = std::max(wasRight, inner.Was.left() + inner.Was.width());
            right = std::max(right, inner.Right());
        }
        const int margin = frame.Was.left() + frame.Was.width() - wasRight;
        frame.Width = std::max(frame.Width, right + margin - frame.Left);
    }
}

} // namespace

QString ShownCaption(const QString& text) {
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

int CaptionWidth(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->wordWrap() || label->text().isEmpty()) return 0;
        return label->sizeHint().width();
    }
    if (qobject_cast<const QCheckBox*>(&widget) || qobject_cast<const QRadioButton*>(&widget))
        return widget.sizeHint().width();
    const auto* button = qobject_cast<const QAbstractButton*>(&widget);
    if (!button || button->text().isEmpty()) return 0;
    // A push button's size hint never drops below a minimum width: its
    // text and the style's margins are what it needs.
    const int text = button->fontMetrics().horizontalAdvance(ShownCaption(button->text()));
    if (qobject_cast<const QToolButton*>(button)) return text + 6;
    // As the style sizes a push button: one button margin, a frame each side.
    const QStyle* style = button->style();
    return text + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
}

void GrowToCaptions(QWidget& form) {
    std::vector<TPlace> places;
    bool grown = false;
    int wasRight = 0;
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        const QRect was = child->geometry();
        const int width = std::max(was.width(), CaptionWidth(*child));
        grown = grown || width > was.width();
        places.push_back({child, was, was.left(), width});
        wasRight = std::max(wasRight, was.right());
    }
    if (!grown) return;
    // Each round moves a control at least one place right; there are no
    // more rounds than controls.
    for (std::size_t round = 0; round < places.size() && PushRight(places); ++round) {
    }
    WidenFrames(places);
    int right = 0;
    for (const TPlace& place : places) {
        place.Widget->setGeometry(place.Left, place.Was.top(), place.Width, place.Was.height());
        right = std::max(right, place.Right() - 1);
    }
    const bool fixed = form.minimumSize() == form.maximumSize();
    const int width = std::max(form.width(), form.width() + right - wasRight);
    if (fixed)
        form.setFixedWidth(width);
    else
        form.resize(width, form.height());
}

void CentreOnScreen(QWidget& form, const QWidget* owner) {
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    form.move(screen->availableGeometry().center() - form.rect().center());
}

void FitFormFont(QWidget& form) {
    // Below this a caption is hard to read; a longer translation makes the
    // form grow instead (GrowToCaptions).
    constexpr qreal SmallestPointSize = 7;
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
