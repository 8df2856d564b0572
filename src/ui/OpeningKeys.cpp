#include "ui/OpeningKeys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// The modifier a key is, or none for other keys.
Qt::KeyboardModifier ModifierOf(int key) {
    switch (key) {
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

TOpeningKeys::TOpeningKeys(QMenu& menu) : QObject(&menu) {
    menu.installEventFilter(this);
}

bool TOpeningKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show) {
        // The modifiers of the key that was handled last: the one that opened it.
        FHeldAtOpening = QGuiApplication::keyboardModifiers();
        return false;
    }
    if (type == QEvent::Hide) FHeldAtOpening = Qt::NoModifier;
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    const Qt::KeyboardModifier modifier = ModifierOf(static_cast<QKeyEvent*>(event)->key());
    if (modifier == Qt::NoModifier) {
        // Anything typed after the opening keys: they have all arrived.
        if (type == QEvent::KeyPress) FHeldAtOpening = Qt::NoModifier;
        return false;
    }
    const bool late = type == QEvent::KeyPress && FHeldAtOpening.testFlag(modifier);
    FHeldAtOpening.setFlag(modifier, false);
    (void)watched;
    return late;
}
