#pragma once

#include <QObject>
#include <QString>

class TfMain;

// The running window on the session bus, so that a desktop's shortcut or a
// panel widget can ask it for another karbule, show or hide it, or read the
// karbule it shows:
//   gdbus call --session --dest io.github.karbules.karbules
//       --object-path /io/github/karbules/karbules
//       --method io.github.karbules.karbules.ShowAnother
// One window owns the name; a later one, for another settings file, goes
// without it.
class TBusService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.karbules.karbules")

public:
    static const QString ServiceName;
    static const QString ObjectPath;

    explicit TBusService(TfMain& window);
    ~TBusService() override;

    // Takes the name and offers the methods; false when it cannot (no
    // session bus, or another window owns the name).
    bool Register();

public slots:
    Q_SCRIPTABLE void ShowAnother();
    Q_SCRIPTABLE void ShowWindow();
    Q_SCRIPTABLE void HideWindow();
    Q_SCRIPTABLE bool WindowShown() const;
    Q_SCRIPTABLE QString Karbule() const;

private:
    TfMain& FWindow;
    bool FRegistered = false;
};

// Asks the window that owns the name to run one of the methods without
// arguments; false when no window answered.
bool AskRunningWindow(const QString& method);
