#include "SingleInstance.h"

#include "SocketProbe.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int ConnectMs = 1000;

// Closes and unlocks the lock file however the check ends.
class TLockFile {
public:
    explicit TLockFile(const QString& path)
        : FFd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600)) {
        if (FFd >= 0) ::flock(FFd, LOCK_EX);
    }
    ~TLockFile() {
        if (FFd >= 0) ::close(FFd);
    }
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

private:
    int FFd;
};

QString RuntimeFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return folder;
}

} // namespace

void BringToFront(QWidget& window) {
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

TSingleInstance::TSingleInstance(const QString& settingsFile, QObject* parent) : QObject(parent) {
    // Two installs with their own settings files may each have a window.
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(settingsFile), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString base = RuntimeFolder() + QStringLiteral("/karbules-") + QString::fromLatin1(key);
    FServerName = base + QStringLiteral(".socket");
    FLockPath = base + QStringLiteral(".lock");
    connect(&FServer, &QLocalServer::newConnection, this, &TSingleInstance::OnConnection);
}

TSingleInstance::~TSingleInstance() {
    FServer.close();
}

bool TSingleInstance::IsRunning() const {
    return karbules::UnixSocketAnswers(QFile::encodeName(FServerName).toStdString());
}

bool TSingleInstance::AskRunning(bool quiet) {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(ConnectMs)) return false;
    if (!quiet) {
        socket.write(SingleInstanceShowRequest);
        socket.waitForBytesWritten(ConnectMs);
    }
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::HandOverToRunning(bool quiet, std::function<void()> onShow) {
    const TLockFile lock(FLockPath);
    if (AskRunning(quiet)) return true;
    // Nobody answers: a socket left there belongs to a copy that ended.
    QLocalServer::removeServer(FServerName);
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    FOnShow = std::move(onShow);
    // A window that cannot listen still works; only the hand-over is lost.
    FServer.listen(FServerName);
    return false;
}

void TSingleInstance::OnConnection() {
    while (QLocalSocket* socket = FServer.nextPendingConnection()) {
        const auto readRequest = [this, socket] {
            if (socket->readAll().contains("show") && FOnShow) FOnShow();
        };
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        // The request may have come with the connection itself.
        if (socket->bytesAvailable() > 0) readRequest();
    }
}
