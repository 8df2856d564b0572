#include "app/SessionEnd.h"

#include "os/ProcessEnd.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace karbules {

namespace {

constexpr std::array<int, 3> EndSignals{SIGTERM, SIGHUP, SIGINT};

// [0] is written by the handler, [1] read by the event loop.
int SignalPipe[2] = {-1, -1};
struct sigaction PreviousActions[EndSignals.size()];

extern "C" void OnEndSignal(int) {
    const int saved = errno;
    // Ends a lock wait that keeps the event loop from running.
    karbules::RequestProcessEnd();
    const char byte = 1;
    // A full pipe already holds a wake-up; losing this one changes nothing.
    [[maybe_unused]] const auto written = ::write(SignalPipe[0], &byte, 1);
    errno = saved;
}

} // namespace

TSessionEnd::TSessionEnd(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, SignalPipe) != 0)
        throw std::runtime_error("Cannot make the pipe for the session's end");
    FNotifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TSessionEnd::SignalArrived);

    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < EndSignals.size(); ++i)
        ::sigaction(EndSignals[i], &action, &PreviousActions[i]);
}

TSessionEnd::~TSessionEnd() {
    for (std::size_t i = 0; i < EndSignals.size(); ++i)
        ::sigaction(EndSignals[i], &PreviousActions[i], nullptr);
    delete FNotifier;
    for (int& fd : SignalPipe) {
        ::close(fd);
        fd = -1;
    }
}

void TSessionEnd::SignalArrived() {
    char bytes[16];
    while (::read(SignalPipe[1], bytes, sizeof bytes) > 0) {
    }
    FRequested = true;
    emit EndRequested();
    // A dialog shown before the event loop runs (the notice at start) has a
    // loop of its own, which a quit of the application does not reach.
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    QApplication::quit();
}

} // namespace karbules
