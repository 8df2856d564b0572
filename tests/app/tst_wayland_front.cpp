// A minimised window brought to the front again under a real Wayland
// compositor (wayland_test.sh starts one): Wayland keeps no way for a
// program to restore or raise its window, so it must come back as a window
// mapped afresh. Whether the compositor shows it is read from the frames it
// answers: a window it does not draw gets none, and Qt then reports it as
// not exposed.
#include "app/BringToFront.h"
#include "platform/QtDesktop.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// Draws something at every paint, so that each update asks for a frame.
class TPaintedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), ++FPaints % 2 ? Qt::black : Qt::darkGray);
    }

private:
    int FPaints = 0;
};

// Whether the compositor draws the window: asks for a frame and lets the
// answer, or the lack of one, come in.
bool Drawn(QWidget& window) {
    window.update();
    QTest::qWait(50);
    return window.windowHandle() && window.windowHandle()->isExposed();
}

} // namespace

class TestWaylandFront : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            QSKIP("runs under a Wayland compositor (tests/app/wayland_test.sh)");
    }

    void aMinimisedWindowComesBack() {
        karbules::TQtDesktop desktop;
        QVERIFY(!desktop.CanRestoreWindows());
        TPaintedWidget window;
        window.resize(320, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // As Esc does.
        window.showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(!Drawn(window), 10000);

        BringToFront(window, desktop);
        QTRY_VERIFY_WITH_TIMEOUT(Drawn(window), 10000);
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowState() & Qt::WindowMinimized));
    }
};

QTEST_MAIN(TestWaylandFront)
#include "tst_wayland_front.moc"
