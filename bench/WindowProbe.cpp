// The program's window, made as the entry routine makes it, timed from
// process start to the first karbule painted. With a count N, Space is then
// pressed N times, each time with the walk of the one selected file set to
// its last karbule; the time from each key to the karbule painted follows.
//   bench_window_probe SETTINGS [N KARBULEFILE LASTINDEX]
#include "PaintWatch.h"
#include "pick/Random.h"
#include "platform/QtDesktop.h"
#include "store/IniFile.h"
#include "ui/Main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <string>
#include <unistd.h>

namespace {

void WaitForPaint(QApplication& app, TPaintWatch& watch) {
    while (!watch.Painted())
        app.processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    QApplication app(argc, argv);
    karbules::TQtDesktop desktop;
    karbules::TMersenneRandom random(1);
    TfMain window(desktop, random, QString::fromLocal8Bit(argv[1]),
                  QCoreApplication::applicationFilePath());
    auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("mmKarbule"));
    if (!text) return 3;
    TPaintWatch watch(text->viewport());
    window.show();
    WaitForPaint(app, watch);
    std::printf("%.3f\n", TPaintWatch::SinceStart());

    const int presses = argc >= 5 ? std::atoi(argv[2]) : 0;
    for (int i = 0; i < presses; ++i) {
        karbules::TIniFile(argv[1]).WriteInteger(argv[3], "Index", std::atoll(argv[4]));
        app.processEvents();
        watch.Reset();
        const double t0 = MonotonicMs();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(window.focusWidget() ? window.focusWidget() : &window, &press);
        WaitForPaint(app, watch);
        std::printf("%.3f\n", MonotonicMs() - t0);
    }
    std::fflush(stdout);
    _exit(0);
}
