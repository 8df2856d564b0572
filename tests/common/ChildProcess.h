#pragma once

#include <QProcess>
#include <memory>

// A child process of the test, ended when it goes out of scope.
struct TChild {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    ~TChild() { Stop(); }
    void Stop() {
        if (process->state() == QProcess::NotRunning) return;
        process->kill();
        process->waitForFinished(5000);
    }
};
