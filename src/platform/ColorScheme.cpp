#include "platform/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace karbules {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString SettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString AppearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString ColorSchemeKey = QStringLiteral("color-scheme");
// A desktop without a portal answers at once; a portal that hangs must not
// hold the window's start for long.
constexpr int ReplyTimeoutMs = 1000;

// Read wraps the value in one variant more than the signal does.
QVariant Unwrapped(QVariant value) {
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

TColorScheme ColorSchemeOf(const QVariant& portalValue) {
    bool ok = false;
    const uint value = Unwrapped(portalValue).toUInt(&ok);
    if (!ok) return TColorScheme::NoPreference;
    if (value == 1) return TColorScheme::Dark;
    if (value == 2) return TColorScheme::Light;
    return TColorScheme::NoPreference;
}

void TPortalColorScheme::Watch() {
    if (FWatching) return;
    FWatching = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    bus.connect(PortalService, PortalPath, SettingsInterface, QStringLiteral("SettingChanged"),
                this, SLOT(SettingChanged(QString, QString, QDBusVariant)));
    QDBusMessage read = QDBusMessage::createMethodCall(PortalService, PortalPath, SettingsInterface,
                                                       QStringLiteral("Read"));
    read.setArguments({AppearanceNamespace, ColorSchemeKey});
    const QDBusMessage reply = bus.call(read, QDBus::Block, ReplyTimeoutMs);
    // No portal, or one without the key: the desktop states no preference.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    Update(ColorSchemeOf(reply.arguments().first()));
}

void TPortalColorScheme::SettingChanged(const QString& nameSpace, const QString& key,
                                        const QDBusVariant& value) {
    if (nameSpace != AppearanceNamespace || key != ColorSchemeKey) return;
    Update(ColorSchemeOf(value.variant()));
}

void TPortalColorScheme::Update(TColorScheme scheme) {
    if (scheme == FScheme) return;
    FScheme = scheme;
    emit Changed();
}

} // namespace karbules
