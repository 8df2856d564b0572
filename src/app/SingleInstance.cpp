#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int ConnectMs = 1000;

// Closes and unlocks the lock file however the check ends.
class TLockFile {
public:
    explicit TLockFile(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~TLockFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

private:
    int fd_;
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
    serverName_ = base + QStringLiteral(".socket");
    lockPath_ = base + QStringLiteral(".lock");
    connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::OnConnection);
}

TSingleInstance::~TSingleInstance() {
    server_.close();
}

bool TSingleInstance::IsRunning() const {
    const QByteArray path = QFile::encodeName(serverName_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answered =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

bool TSingleInstance::AskRunning(bool quiet) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(ConnectMs)) return false;
    if (!quiet) {
        socket.write(SingleInstanceShowRequest);
        socket.waitForBytesWritten(ConnectMs);
    }
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::HandOverToRunning(bool quiet, std::function<void()> onShow) {
    const TLockFile lock(lockPath_);
    if (AskRunning(quiet)) return true;
    // Nobody answers: a socket left there belongs to a copy that ended.
    QLocalServer::removeServer(serverName_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    onShow_ = std::move(onShow);
    // A window that cannot listen still works; only the hand-over is lost.
    server_.listen(serverName_);
    return false;
}

void TSingleInstance::OnConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        const auto readRequest = [this, socket] {
            if (socket->readAll().contains("show") && onShow_) onShow_();
        };
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, readRequest);
        // The request may have come with the connection itself.
        if (socket->bytesAvailable() > 0) readRequest();
    }
}
