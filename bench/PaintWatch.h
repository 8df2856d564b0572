#pragma once

// Reports, on standard output, the milliseconds from the moment the bench
// passed in KARBULES_BENCH_T0 (CLOCK_MONOTONIC, nanoseconds) to the end of a
// widget's first paint.
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

inline double MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

class TPaintWatch : public QObject {
public:
    explicit TPaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool Painted() const { return FPainted; }
    void Reset() { FPainted = false; }

    static double SinceStart() {
        const char* t0 = std::getenv("KARBULES_BENCH_T0");
        return t0 ? MonotonicMs() - static_cast<double>(std::atoll(t0)) / 1e6 : 0.0;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || FInside) return false;
        // Let the paint happen, then note it.
        FInside = true;
        watched->event(event);
        FInside = false;
        FPainted = true;
        return true;
    }

private:
    bool FPainted = false;
    bool FInside = false;
};
