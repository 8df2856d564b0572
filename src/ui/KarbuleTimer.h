#pragma once

#include "platform/Desktop.h"

#include <QObject>
#include <cstdint>

class QWidget;
class TKarbuleCommands;

// A new karbule every few minutes, as the options say: in a window the user
// can see it comes as if Space were pressed; while the window is minimised
// or hidden, it comes as a notification instead.
class TKarbuleTimer : public QObject {
    Q_OBJECT

public:
    TKarbuleTimer(QWidget& window, karbules::TDesktop& desktop, TKarbuleCommands& karbules);

    // Every `minutes` from now on; 0 stops it.
    void SetInterval(std::int32_t minutes);

private:
    void Tick();
    bool WindowSeen() const;

    QWidget& FWindow;
    karbules::TDesktop& FDesktop;
    TKarbuleCommands& FKarbules;
};
