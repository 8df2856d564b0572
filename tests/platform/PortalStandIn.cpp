// A stand-in for the desktop portal's settings, for the tests: it takes the
// name org.freedesktop.portal.Desktop on the session bus and answers Read
// for org.freedesktop.appearance "color-scheme" with the number given as its
// first argument, wrapped twice as the portal's Read wraps it. Its Set method
// (interface org.karbules.test.Portal) changes the value and sends
// SettingChanged, as the portal does when the user switches. It says
// "ready" once it listens.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <cstdio>

namespace {

const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Namespace = QStringLiteral("org.freedesktop.appearance");
const QString Key = QStringLiteral("color-scheme");

} // namespace

class TPortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit TPortalSettings(uint value) : FValue(value) {}

    void Change(uint value) {
        FValue = value;
        QDBusMessage signal =
            QDBusMessage::createSignal(Path, QStringLiteral("org.freedesktop.portal.Settings"),
                                       QStringLiteral("SettingChanged"));
        signal << Namespace << Key << QVariant::fromValue(QDBusVariant(FValue));
        QDBusConnection::sessionBus().send(signal);
    }

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        if (nameSpace != Namespace || key != Key) return QDBusVariant(QString());
        return QDBusVariant(QVariant::fromValue(QDBusVariant(FValue)));
    }

private:
    uint FValue;
};

class TPortalControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.karbules.test.Portal")

public:
    explicit TPortalControl(TPortalSettings& settings) : FSettings(settings) {}

public slots:
    void Set(uint value) { FSettings.Change(value); }

private:
    TPortalSettings& FSettings;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const uint value = argc > 1 ? QString::fromLocal8Bit(argv[1]).toUInt() : 0;
    TPortalSettings settings(value);
    TPortalControl control(settings);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Both interfaces on the one object, as the portal has many on its one.
    if (!bus.registerObject(Path, &settings, QDBusConnection::ExportAllSlots) ||
        !bus.registerObject(Path + QStringLiteral("/control"), &control,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "portal stand-in: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "PortalStandIn.moc"
