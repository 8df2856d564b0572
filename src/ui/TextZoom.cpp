#include "ui/TextZoom.h"

#include "store/Settings.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>
#include <optional>

namespace {

// The size a key or wheel event asks for, from the current one.
std::optional<int> SizeAsked(const QEvent* event, int size) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->modifiers().testFlag(Qt::ControlModifier)) return std::nullopt;
        switch (key->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: // the plus key without Shift
            return size + 1;
        case Qt::Key_Minus:
            return size - 1;
        case Qt::Key_0:
            return karbules::DefaultTextSize;
        default:
            return std::nullopt;
        }
    }
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        if (!wheel->modifiers().testFlag(Qt::ControlModifier)) return std::nullopt;
        const int delta = wheel->angleDelta().y();
        if (delta == 0) return std::nullopt;
        return delta > 0 ? size + 1 : size - 1;
    }
    return std::nullopt;
}

} // namespace

TTextZoom::TTextZoom(QPlainTextEdit* edit, std::int32_t& size, int offset)
    : QObject(edit), FEdit(edit), FSize(size), FOffset(offset) {
    // Keys reach the edit, the wheel its viewport; the read-only edit would
    // otherwise zoom on Ctrl+wheel by itself, behind the stored size.
    edit->installEventFilter(this);
    edit->viewport()->installEventFilter(this);
    SetSize(FSize);
}

void TTextZoom::SetSize(int size) {
    FSize = karbules::ClampTextSize(size);
    QFont font = FEdit->font();
    font.setPixelSize(FSize + FOffset);
    FEdit->setFont(font);
}

bool TTextZoom::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<int> asked = SizeAsked(event, FSize);
    if (!asked) return QObject::eventFilter(watched, event);
    SetSize(*asked);
    event->accept();
    return true;
}
