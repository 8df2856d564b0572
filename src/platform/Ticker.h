#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace karbules {

// A clock that ticks at a fixed pace, such as every few minutes. The real one
// is a timer of the event loop; tests drive a scripted one by hand, so that
// no test waits for minutes to pass.
class TTicker : public QObject {
    Q_OBJECT

public:
    // Ticks every `every` from now on; zero or less stops the clock.
    virtual void Start(std::chrono::minutes every) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;

signals:
    void Tick();
};

class TQtTicker : public TTicker {
    Q_OBJECT

public:
    TQtTicker();
    void Start(std::chrono::minutes every) override;
    void Stop() override;
    bool Running() const override;

private:
    QTimer FTimer;
};

} // namespace karbules
