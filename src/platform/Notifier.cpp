#include "platform/Notifier.h"

#include "text/KarbuleError.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace karbules {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
constexpr int ReplyTimeoutMs = 10000;

// Waits for the service's answer; an error answer becomes an EKarbuleError.
QDBusMessage Call(QDBusConnection& bus, const QString& method, const QList<QVariant>& arguments) {
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, ReplyTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) return reply;
    throw EKarbuleError("No notification service answers on the session bus (" +
                        reply.errorMessage().toStdString() + ")");
}

} // namespace

void TDBusNotifier::Notify(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw EKarbuleError("No session bus to show a notification on (" +
                            bus.lastError().message().toStdString() + ")");
    const QDBusMessage capabilities = Call(bus, QStringLiteral("GetCapabilities"), {});
    // Where the body is read as markup, a karbule's "<" and "&" must stay text.
    const bool markup =
        !capabilities.arguments().isEmpty() &&
        capabilities.arguments().first().toStringList().contains(QStringLiteral("body-markup"));
    // The desktop entry names the program to the service, for its icon,
    // its name and the user's per-program choices.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("karbules")}};
    Call(bus, QStringLiteral("Notify"),
         {QStringLiteral("Karbules"), QVariant::fromValue(quint32(0)), QStringLiteral("karbules"),
          summary, markup ? body.toHtmlEscaped() : body, QStringList(), hints,
          QVariant::fromValue(qint32(-1))});
}

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

// The first line cut to leave room for the ellipsis, at a space in its later
// half where there is one, never inside a character that takes two units.
QString CutLine(const QString& line) {
    QString cut = line.left(NotificationMaxChars - Ellipsis.size());
    if (!cut.isEmpty() && cut.back().isHighSurrogate()) cut.chop(1);
    const qsizetype space = cut.lastIndexOf(u' ');
    if (space > cut.size() / 2) cut.truncate(space);
    return cut + Ellipsis;
}

} // namespace

QString NotificationBody(const QString& karbule) {
    if (karbule.size() <= NotificationMaxChars && karbule.count(u'\n') < NotificationMaxLines)
        return karbule;
    const QStringList lines = karbule.split(u'\n');
    // Room for the line the ellipsis takes.
    const qsizetype room = NotificationMaxChars - 1 - Ellipsis.size();
    QString body;
    int kept = 0;
    for (const QString& line : lines) {
        const qsizetype added = (kept > 0 ? 1 : 0) + line.size();
        if (kept == NotificationMaxLines - 1 || body.size() + added > room) break;
        if (kept > 0) body += u'\n';
        body += line;
        ++kept;
    }
    if (kept == 0) return CutLine(lines.first());
    return body + u'\n' + Ellipsis;
}

} // namespace karbules
