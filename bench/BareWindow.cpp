// The floor for the window: a bare Qt window with one line of text, timed
// from process start to its first paint.
#include "PaintWatch.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QPlainTextEdit text;
    text.setPlainText(QStringLiteral("hello, world"));
    text.resize(600, 400);
    TPaintWatch watch(text.viewport());
    text.show();
    while (!watch.Painted())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    std::printf("%.3f\n", TPaintWatch::SinceStart());
    std::fflush(stdout);
    _exit(0);
}
