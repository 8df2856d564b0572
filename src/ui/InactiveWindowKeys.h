#pragma once

#include <QObject>

class QPlainTextEdit;
class QWidget;

// Qt runs a window's shortcuts only while it counts that window as active.
// An X server without a window manager hands a window the keys typed over
// it all the same, while Qt counts no window as active: such a key, when it
// reaches the window or its text area, triggers the window's action whose
// key it is (a menu item, or a key of the bar), as in an active window.
class TInactiveWindowKeys : public QObject {
    Q_OBJECT

public:
    TInactiveWindowKeys(QWidget& window, QPlainTextEdit& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& FWindow;
};
