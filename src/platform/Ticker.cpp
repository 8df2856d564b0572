#include "platform/Ticker.h"

namespace karbules {

TQtTicker::TQtTicker() {
    // Minutes apart, a few seconds late matter less than waking the system.
    FTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TTicker::Tick);
}

void TQtTicker::Start(std::chrono::minutes every) {
    if (every.count() <= 0) {
        Stop();
        return;
    }
    FTimer.start(std::chrono::duration_cast<std::chrono::milliseconds>(every));
}

void TQtTicker::Stop() {
    FTimer.stop();
}

bool TQtTicker::Running() const {
    return FTimer.isActive();
}

} // namespace karbules
