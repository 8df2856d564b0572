#pragma once

#include <QObject>

class QSocketNotifier;

namespace karbules {

// Ends the program as if its window were closed when the session ends:
// SIGTERM, SIGHUP and SIGINT are turned into a quit of the event loop
// (the handler only writes one byte to a pipe; the loop does the rest), so
// the entry routine goes on to write the options and the autostart entry.
// The handler also says that the program is to end (ProcessEnd.h), which
// ends a lock wait that keeps the loop from running, and keeps the end from
// waiting or showing a box.
// One object at a time; it puts the signals' previous handling back when
// it goes.
class TSessionEnd : public QObject {
    Q_OBJECT

public:
    explicit TSessionEnd(QObject* parent = nullptr);
    ~TSessionEnd() override;
    TSessionEnd(const TSessionEnd&) = delete;
    TSessionEnd& operator=(const TSessionEnd&) = delete;

    // A signal came: the event loop must not be (re)entered.
    bool Requested() const { return FRequested; }

signals:
    void EndRequested();

private:
    void SignalArrived();

    QSocketNotifier* FNotifier = nullptr;
    bool FRequested = false;
};

} // namespace karbules
