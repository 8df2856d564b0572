#include "ui/InactiveWindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

TInactiveWindowKeys::TInactiveWindowKeys(QWidget& window, QPlainTextEdit& text)
    : QObject(&window), FWindow(window) {
    FWindow.installEventFilter(this);
    text.installEventFilter(this);
}

bool TInactiveWindowKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || QApplication::activeWindow())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Qt matches a key of the number pad as the same key elsewhere.
    const QKeySequence pressed(
        QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
    QList<QAction*> owners;
    for (QAction* action : FWindow.actions())
        if (action->isEnabled() && action->shortcuts().contains(pressed)) owners.append(action);
    if (owners.isEmpty()) return QObject::eventFilter(watched, event);
    // A key that two items claim runs neither, as Qt has it.
    if (owners.size() == 1) owners.first()->trigger();
    return true;
}
