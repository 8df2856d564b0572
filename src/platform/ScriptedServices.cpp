#include "platform/ScriptedServices.h"

namespace karbules {

void TScriptedTicker::Start(std::chrono::minutes every) {
    FEvery = every.count() > 0 ? every : std::chrono::minutes(0);
    FElapsed = std::chrono::minutes(0);
}

void TScriptedTicker::Stop() {
    FEvery = std::chrono::minutes(0);
    FElapsed = std::chrono::minutes(0);
}

void TScriptedTicker::Advance(std::chrono::minutes by) {
    FElapsed += by;
    // A tick may stop or restart the clock: each round reads it afresh.
    while (FEvery.count() > 0 && FElapsed >= FEvery) {
        // Subtracted before the tick: with an interval of 10, advancing 25 ticks twice and keeps 5
        // for the next call.
        FElapsed -= FEvery;
        emit Tick();
    }
}

void TScriptedTray::Show(QMenu* menu) {
    Menu = menu;
    FShown = true;
}

void TScriptedTray::Hide() {
    FShown = false;
}

void TScriptedColorScheme::Set(TColorScheme scheme) {
    // Setting the same scheme again sends no Changed.
    if (scheme == FScheme) return;
    FScheme = scheme;
    emit Changed();
}

} // namespace karbules
