#include "app/BringToFront.h"

#include "platform/Desktop.h"

#include <QWidget>

void BringToFront(QWidget& window, const karbules::TDesktop& desktop,
                  const QString& activationToken) {
    if (!desktop.CanRestoreWindows()) {
        // Qt's Wayland platform hands the token over with the next request
        // to activate a window.
        if (!activationToken.isEmpty()) qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        window.hide();
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.activateWindow();
        return;
    }
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}
