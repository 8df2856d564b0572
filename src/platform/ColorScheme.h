#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QVariant>

namespace karbules {

// What the desktop prefers: light, dark, or no preference at all.
enum class TColorScheme { NoPreference, Dark, Light };

// The freedesktop value of "color-scheme": 1 dark, 2 light, anything else
// no preference.
TColorScheme ColorSchemeOf(const QVariant& portalValue);

// The desktop's colour scheme and its changes. It asks nothing of the
// desktop until Watch is called, so a program that does not follow the
// scheme never talks to the service.
class TColorSchemeWatch : public QObject {
    Q_OBJECT

public:
    virtual void Watch() = 0;
    virtual TColorScheme Scheme() const = 0;

signals:
    void Changed();
};

// The desktop portal's org.freedesktop.appearance "color-scheme" on the
// session bus, read once and followed through its SettingChanged signal.
class TPortalColorScheme : public TColorSchemeWatch {
    Q_OBJECT

public:
    void Watch() override;
    TColorScheme Scheme() const override { return FScheme; }

private slots:
    void SettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    void Update(TColorScheme scheme);

    bool FWatching = false;
    TColorScheme FScheme = TColorScheme::NoPreference;
};

} // namespace karbules
