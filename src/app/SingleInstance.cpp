#include "app/SingleInstance.h"

#include "app/InstanceFolder.h"
#include "app/SocketProbe.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int ConnectMs = 1000;
constexpr std::chrono::milliseconds LockPollInterval{25};

// Takes the lock file within a bound and closes it, unlocking, however the
// check ends. Polled rather than waited for, so a holder that never lets go
// costs a bounded wait.
class TLockFile {
public:
    TLockFile(const QString& path, std::chrono::milliseconds wait)
        : FFd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0600)) {
        if (FFd < 0) {
            FError = errno;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (::flock(FFd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                FError = errno;
                return;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                FTimedOut = true;
                return;
            }
            std::this_thread::sleep_for(LockPollInterval);
        }
    }
    ~TLockFile() {
        if (FFd >= 0) ::close(FFd);
    }
    TLockFile(const TLockFile&) = delete;
    TLockFile& operator=(const TLockFile&) = delete;

    bool TimedOut() const { return FTimedOut; }
    int Error() const { return FError; }

private:
    int FFd;
    bool FTimedOut = false;
    int FError = 0;
};

QString LockProblem(const TLockFile& lock, const QString& path, std::chrono::milliseconds wait) {
    if (lock.TimedOut())
        return QCoreApplication::translate(
                   "TSingleInstance",
                   "Another start of the program has held the lock %1 for more than %2 s "
                   "(it may be stopped); this window opens without waiting for it")
            .arg(path)
            .arg(wait.count() / 1000.0);
    if (lock.Error() != 0)
        return QCoreApplication::translate(
                   "TSingleInstance", "Unable to lock %1: %2; this window opens without the lock")
            .arg(path, QString::fromLocal8Bit(std::strerror(lock.Error())));
    return {};
}

} // namespace

TSingleInstance::TSingleInstance(const QString& settingsFile, std::chrono::milliseconds lockWait,
                                 QObject* parent)
    : QObject(parent), FLockWait(lockWait) {
    connect(&FServer, &QLocalServer::newConnection, this, &TSingleInstance::OnConnection);
    QString folder;
    try {
        folder = QFile::decodeName(QByteArray::fromStdString(karbules::InstanceFolder()));
    } catch (const std::exception& error) {
        FProblem = tr("%1; this window opens without looking for another")
                       .arg(QString::fromUtf8(error.what()));
        return;
    }
    // Two installs with their own settings files may each have a window.
    const QByteArray key =
        QCryptographicHash::hash(QFile::encodeName(settingsFile), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    // Short names: a socket's whole path must fit in 107 bytes.
    const QString base = folder + u'/' + QString::fromLatin1(key);
    FServerName = base + QStringLiteral(".socket");
    FLockPath = base + QStringLiteral(".lock");
}

TSingleInstance::~TSingleInstance() {
    FServer.close();
}

bool TSingleInstance::IsRunning() const {
    if (FServerName.isEmpty()) return false;
    return karbules::UnixSocketAnswers(QFile::encodeName(FServerName).toStdString());
}

bool TSingleInstance::AskRunning(bool quiet) {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(ConnectMs)) return false;
    if (!quiet) {
        // Under Wayland only a token from the desktop lets the window that
        // comes back take the focus; it travels with the request.
        QByteArray request(SingleInstanceShowRequest);
        const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN").trimmed();
        if (!token.isEmpty() && !token.contains('\n')) request += ' ' + token;
        socket.write(request + '\n');
        socket.waitForBytesWritten(ConnectMs);
    }
    socket.disconnectFromServer();
    return true;
}

bool TSingleInstance::HandOverToRunning(bool quiet, TShowRequest onShow) {
    if (FServerName.isEmpty()) return false;
    const TLockFile lock(FLockPath, FLockWait);
    if (AskRunning(quiet)) return true;
    FProblem = LockProblem(lock, FLockPath, FLockWait);
    // Nobody answers: a socket left there belongs to a copy that ended.
    QLocalServer::removeServer(FServerName);
    FServer.setSocketOptions(QLocalServer::UserAccessOption);
    FOnShow = std::move(onShow);
    // A window that cannot listen still works; only the hand-over is lost.
    if (!FServer.listen(FServerName) && FProblem.isEmpty())
        FProblem = tr("Unable to listen on %1: %2; a later start opens a window of its own")
                       .arg(FServerName, FServer.errorString());
    return false;
}

void TSingleInstance::OnConnection() {
    while (QLocalSocket* socket = FServer.nextPendingConnection()) {
        const auto readRequests = [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine().trimmed();
                const QList<QByteArray> words = line.split(' ');
                if (words.value(0) != SingleInstanceShowRequest || !FOnShow) continue;
                FOnShow(QString::fromUtf8(words.value(1)));
            }
        };
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        // The request may have come with the connection itself.
        if (socket->bytesAvailable() > 0) readRequests();
    }
}
