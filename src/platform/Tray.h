#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace karbules {

// The program's icon in the desktop's tray or panel, with a menu, a tooltip
// and balloon messages. Where the desktop has no tray, Available says so and
// the icon is never shown.
class TTray : public QObject {
    Q_OBJECT

public:
    virtual bool Available() const = 0;
    // Shows the icon with this menu, which stays the caller's.
    virtual void Show(QMenu* menu) = 0;
    virtual void Hide() = 0;
    virtual bool Shown() const = 0;
    virtual void SetToolTip(const QString& text) = 0;

signals:
    // The icon itself was clicked (not its menu).
    void Activated();
};

// QSystemTrayIcon: a StatusNotifierItem where the desktop watches for one,
// else the X tray.
class TQtTray : public TTray {
    Q_OBJECT

public:
    TQtTray();
    ~TQtTray() override;

    bool Available() const override;
    void Show(QMenu* menu) override;
    void Hide() override;
    bool Shown() const override;
    void SetToolTip(const QString& text) override;

private:
    void MakeIcon();

    std::unique_ptr<QSystemTrayIcon> FIcon;
    QString FToolTip;
};

} // namespace karbules
