#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

// One window per user and settings file: a later start of the program asks
// the running one to come to the front through a local socket, and ends. A
// lock file beside the socket makes the check and the start of listening
// one step, so two starts at once make one window. Both live in a folder
// only the user may enter (see InstanceFolder), never in a shared one where
// another user could make them first.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // Called with the activation token the later start was given, if any.
    using TShowRequest = std::function<void(const QString& activationToken)>;

    // How long a start waits for the lock another start holds: a copy
    // stopped while it holds it must not keep every later start waiting.
    static constexpr std::chrono::milliseconds DefaultLockWait{3000};

    explicit TSingleInstance(const QString& settingsFile,
                             std::chrono::milliseconds lockWait = DefaultLockWait,
                             QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when a window already runs for this settings file. Unless quiet,
    // it has been asked to come to the front. Otherwise this copy listens
    // from now on and calls onShow whenever a later start asks.
    bool HandOverToRunning(bool quiet, TShowRequest onShow);

    // True when a window for this settings file listens; needs no running
    // application object, so a start at log-in can end before its wait.
    bool IsRunning() const;

    // Why this start cannot be sure to be the only window (the folder is not
    // the user's own, the lock did not come in time); empty when it can.
    const QString& Problem() const { return FProblem; }

    // The socket's full path, for tests; empty when the folder was refused.
    const QString& ServerName() const { return FServerName; }

private:
    bool AskRunning(bool quiet);
    void OnConnection();

    std::chrono::milliseconds FLockWait;
    QString FServerName;
    QString FLockPath;
    QString FProblem;
    QLocalServer FServer;
    TShowRequest FOnShow;
};

// The word a later start sends to ask for the window, followed by a space
// and its activation token when the desktop gave it one, then a line end.
inline constexpr char SingleInstanceShowRequest[] = "show";
