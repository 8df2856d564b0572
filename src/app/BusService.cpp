/*
 * Offers the window's actions on the session bus and lets another process call them there.
 * Register exports the scriptable slots and takes the name, and each slot passes straight to the
 * window, which must outlive this object. AskRunningWindow is the caller's side: it sends one
 * method name and waits for the reply.
 */
#include "app/BusService.h"

#include "ui/Main.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

// Long enough for a window busy with a pick from a large file.
constexpr int ReplyTimeoutMs = 5000;

// Must equal the "D-Bus Interface" class info in the header, a literal of its own.
QString Interface() {
    return TBusService::ServiceName;
}

} // namespace

const QString TBusService::ServiceName = QStringLiteral("io.github.karbules.karbules");
const QString TBusService::ObjectPath = QStringLiteral("/io/github/karbules/karbules");

TBusService::TBusService(TfMain& window) : FWindow(window) {}

TBusService::~TBusService() {
    if (!FRegistered) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(ObjectPath);
    bus.unregisterService(ServiceName);
}

bool TBusService::Register() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    if (!bus.registerObject(ObjectPath, this, QDBusConnection::ExportScriptableSlots)) return false;
    // The object is exported first, so whoever sees the name finds its methods. A refused name
    // takes the object back.
    if (!bus.registerService(ServiceName)) {
        bus.unregisterObject(ObjectPath);
        return false;
    }
    FRegistered = true;
    return true;
}

void TBusService::ShowAnother() {
    FWindow.ShowAnotherKarbule();
}

void TBusService::ShowWindow() {
    FWindow.ShowWindow();
}

void TBusService::HideWindow() {
    FWindow.HideWindow();
}

bool TBusService::WindowShown() const {
    return FWindow.WindowShown();
}

QString TBusService::Karbule() const {
    return FWindow.KarbuleText();
}

bool AskRunningWindow(const QString& method) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // Asked first, so that no name is activated and no error waits its time.
    const auto owner = bus.interface()->isServiceRegistered(TBusService::ServiceName);
    if (!owner.isValid() || !owner.value()) return false;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        TBusService::ServiceName, TBusService::ObjectPath, Interface(), method);
    // A method without a result still sends an empty reply, so it counts as answered; an error or
    // a timeout gives false.
    return bus.call(call, QDBus::Block, ReplyTimeoutMs).type() == QDBusMessage::ReplyMessage;
}
