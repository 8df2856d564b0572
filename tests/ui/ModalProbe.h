#pragma once

// Looks at a modal window from inside its own modal loop. Schedules `inspect`
// for the first moment the loop runs; it receives the window (T) that is
// then the active modal one and must close it. When no such window shows,
// every T found under `owner` is closed, so a test never hangs on it.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

template <typename T, typename Inspect>
void WhenModalShows(QWidget& owner, QPointer<T>& seen, Inspect inspect) {
    QTimer::singleShot(0, [&owner, &seen, inspect] {
        seen = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!seen) {
            for (auto* window : owner.findChildren<T*>())
                window->done(QDialog::Rejected);
            return;
        }
        inspect(*seen);
    });
}
