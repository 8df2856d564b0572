#include "ui/KarbuleTimer.h"

#include "platform/ErrorReport.h"
#include "ui/KarbuleCommands.h"

#include <QApplication>
#include <QWidget>
#include <chrono>

using namespace karbules;

TKarbuleTimer::TKarbuleTimer(QWidget& window, TDesktop& desktop, TKarbuleCommands& karbules)
    : QObject(&window), FWindow(window), FDesktop(desktop), FKarbules(karbules) {
    connect(&FDesktop.Ticker(), &TTicker::Tick, this, &TKarbuleTimer::Tick);
}

void TKarbuleTimer::SetInterval(std::int32_t minutes) {
    FDesktop.Ticker().Start(std::chrono::minutes(minutes));
}

bool TKarbuleTimer::WindowSeen() const {
    return FWindow.isVisible() && !FWindow.isMinimized();
}

void TKarbuleTimer::Tick() {
    // A modal dialog of ours is open: the user is busy with the window, and
    // a karbule changing beneath the dialog would surprise.
    if (QApplication::activeModalWidget()) return;
    if (!WindowSeen()) {
        FKarbules.NotifyRandomKarbule();
        return;
    }
    RunGuarded(&FWindow, FDesktop, [this] { FKarbules.mnShowAnotherClick(); });
}
