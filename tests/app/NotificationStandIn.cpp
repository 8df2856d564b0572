// A stand-in for the desktop's notification service, for the tests: it
// takes the name org.freedesktop.Notifications on the session bus, records
// every notification it is sent in the file named by its first argument
// (one block of "key: value" lines each, the hints as "name=value") and
// says "ready" once it listens. With "markup" as its second argument it
// claims to read bodies as markup.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>
#include <cstdio>

class TStandIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    TStandIn(QString record, bool markup) : FRecord(std::move(record)), FMarkup(markup) {}

public slots:
    QStringList GetCapabilities() {
        QStringList capabilities{QStringLiteral("body")};
        if (FMarkup) capabilities << QStringLiteral("body-markup");
        return capabilities;
    }

    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        QFile file(FRecord);
        if (file.open(QIODevice::Append)) {
            QTextStream out(&file);
            out << "app: " << appName << "\nreplaces: " << replacesId << "\nicon: " << appIcon
                << "\nsummary: " << summary << "\nbody: " << body
                << "\nactions: " << actions.join(u',') << "\nhints: " << HintsText(hints)
                << "\ntimeout: " << expireTimeout << "\n\n";
        }
        return ++FLastId;
    }

    void CloseNotification(uint) {}

private:
    // "name=value" for each hint, in the order of the names.
    static QString HintsText(const QVariantMap& hints) {
        QStringList pairs;
        for (auto it = hints.cbegin(); it != hints.cend(); ++it)
            pairs << it.key() + u'=' + it.value().toString();
        return pairs.join(u',');
    }

    QString FRecord;
    bool FMarkup;
    uint FLastId = 0;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) return 2;
    TStandIn standIn(args.at(1), args.size() > 2 && args.at(2) == QLatin1String("markup"));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &standIn,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "NotificationStandIn.moc"
