#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QWidget>
#include <functional>

// One window per user and settings file: a later start of the program asks
// the running one to come to the front through a local socket in the user's
// runtime folder, and ends. A lock file beside the socket makes the check
// and the start of listening one step, so two starts at once make one
// window.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit TSingleInstance(const QString& settingsFile, QObject* parent = nullptr);
    ~TSingleInstance() override;

    // True when a window already runs for this settings file. Unless quiet,
    // it has been asked to come to the front. Otherwise this copy listens
    // from now on and calls onShow whenever a later start asks.
    bool HandOverToRunning(bool quiet, std::function<void()> onShow);

    // True when a window for this settings file listens; needs no running
    // application object, so a start at log-in can end before its wait.
    bool IsRunning() const;

    // The socket's full path, for tests.
    const QString& ServerName() const { return FServerName; }

private:
    bool AskRunning(bool quiet);
    void OnConnection();

    QString FServerName;
    QString FLockPath;
    QLocalServer FServer;
    std::function<void()> FOnShow;
};

// Shows the window, out of its minimised state, above the others, active.
void BringToFront(QWidget& window);

// The word a later start sends to ask for the window.
inline constexpr char SingleInstanceShowRequest[] = "show\n";
