// The main window's keys, through its key table and the bar's mnemonics,
// and the mouse on the bar: a double-click on the emblem closes, a drag on
// the empty part moves the window.
#include "ErrorReport.h"
#include "KeyTable.h"
#include "Main.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace karbules;

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint && FPendingProgress && watched == mmKarbule->viewport())
        QTimer::singleShot(
            0, this, [this] { RunGuarded(this, FDesktop, [this] { StorePendingProgress(); }); });
    if (type == QEvent::KeyPress && (watched == mmKarbule || watched == this))
        return FormKeyDown(watched, event);
    if (watched == imgIcon && type == QEvent::MouseButtonDblClick) {
        btnClose->click();
        return true;
    }
    if (watched != btnBigSeparator) return QWidget::eventFilter(watched, event);
    // The second press of a double-click is a press all the same.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        btnBigSeparatorMouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    else if (type == QEvent::MouseMove)
        btnBigSeparatorMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    else if (type == QEvent::MouseButtonRelease)
        btnBigSeparatorMouseUp();
    return QWidget::eventFilter(watched, event);
}

bool TfMain::FormKeyDown(QObject* watched, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    // What a key runs is a bar button or a menu item, each in the guard.
    const QString target = KeyTableTarget(VirtualKeyCode(key->key()), ctrl);
    if (target == QLatin1String("btnMinimize")) {
        btnMinimize->click();
    } else if (!target.isEmpty()) {
        if (QAction* item = findChild<QAction*>(target)) item->trigger();
    }
    if (modifiers.testFlag(Qt::AltModifier) && !ctrl) PressMnemonic(key->key());
    if (watched != mmKarbule) return false;
    // The key goes on to the text area, and no further: the window has seen it.
    // Space is kept back: a read-only Qt text area pages down on it, which
    // would scroll the karbule that Space has just shown away from its top.
    if (key->key() != Qt::Key_Space) static_cast<QObject*>(mmKarbule)->event(event);
    event->accept();
    return true;
}

void TfMain::PressMnemonic(int qtKey) {
    if (qtKey < Qt::Key_A || qtKey > Qt::Key_Z) return;
    const QChar letter(QLatin1Char(char('A' + (qtKey - Qt::Key_A))));
    for (QToolButton* button : {btnFile, btnEdit, btnKarbules, btnOptions, btnHelp}) {
        const QString caption = button->text();
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp < 0 || amp + 1 >= caption.size()) continue;
        if (caption.at(amp + 1).toUpper() != letter || button->isHidden()) continue;
        button->click();
        return;
    }
}

void TfMain::btnBigSeparatorMouseDown(const QPoint& screenPos) {
    FDragX = FDragLastX = screenPos.x();
    FDragY = FDragLastY = screenPos.y();
    FDragging = true;
    FSystemMove = false;
}

void TfMain::btnBigSeparatorMouseMove(const QPoint& screenPos) {
    if (!FDragging) return;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Wayland lets no program place its own window: hand the drag to
        // the compositor on the first move, so plain clicks stay clicks.
        if (!FSystemMove && windowHandle()) FSystemMove = windowHandle()->startSystemMove();
        return;
    }
    FDragX = screenPos.x();
    FDragY = screenPos.y();
    move(x(), y() + (FDragY - FDragLastY));
    move(x() + (FDragX - FDragLastX), y());
    FDragLastX = FDragX;
    FDragLastY = FDragY;
}

void TfMain::btnBigSeparatorMouseUp() {
    FDragging = false;
    FSystemMove = false;
}
