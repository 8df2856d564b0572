#include "platform/Tray.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace karbules {

TQtTray::TQtTray() = default;
TQtTray::~TQtTray() = default;

bool TQtTray::Available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

// Made at the first show only: an icon object registers with the desktop's
// tray as soon as it exists, and a user who never asked for one gets none.
void TQtTray::MakeIcon() {
    if (FIcon) return;
    FIcon = std::make_unique<QSystemTrayIcon>(QApplication::windowIcon());
    FIcon->setToolTip(FToolTip);
    connect(FIcon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // The second click of two quick ones comes as a double click:
                // each click counts, as the user made it.
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    emit Activated();
            });
}

void TQtTray::Show(QMenu* menu) {
    MakeIcon();
    FIcon->setContextMenu(menu);
    FIcon->show();
}

void TQtTray::Hide() {
    if (FIcon) FIcon->hide();
}

bool TQtTray::Shown() const {
    return FIcon && FIcon->isVisible();
}

void TQtTray::SetToolTip(const QString& text) {
    FToolTip = text;
    if (FIcon) FIcon->setToolTip(text);
}

} // namespace karbules
