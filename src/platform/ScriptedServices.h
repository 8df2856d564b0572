#pragma once

#include "platform/ColorScheme.h"
#include "platform/Ticker.h"
#include "platform/Tray.h"

#include <QStringList>
#include <chrono>

namespace karbules {

// A clock the test moves by hand: Advance ticks once for every whole
// interval that has passed since the start.
class TScriptedTicker : public TTicker {
    Q_OBJECT

public:
    void Start(std::chrono::minutes every) override;
    void Stop() override;
    bool Running() const override { return FEvery.count() > 0; }

    std::chrono::minutes Every() const { return FEvery; }
    void Advance(std::chrono::minutes by);

private:
    std::chrono::minutes FEvery{0};
    std::chrono::minutes FElapsed{0};
};

// A tray that shows nothing and records what it was asked.
class TScriptedTray : public TTray {
    Q_OBJECT

public:
    bool Exists = true; // false: a desktop without a tray
    QMenu* Menu = nullptr;
    QString ToolTip;

    bool Available() const override { return Exists; }
    void Show(QMenu* menu) override;
    void Hide() override;
    bool Shown() const override { return FShown; }
    void SetToolTip(const QString& text) override { ToolTip = text; }

    // As if the user clicked the icon.
    void Click() { emit Activated(); }

private:
    bool FShown = false;
};

// The desktop's scheme as the test sets it.
class TScriptedColorScheme : public TColorSchemeWatch {
    Q_OBJECT

public:
    bool Watched = false;

    void Watch() override { Watched = true; }
    TColorScheme Scheme() const override { return FScheme; }
    // As if the user changed the desktop's preference.
    void Set(TColorScheme scheme);

private:
    TColorScheme FScheme = TColorScheme::NoPreference;
};

} // namespace karbules
