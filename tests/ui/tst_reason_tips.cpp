// The reason a menu item is off, as the mouse meets it: a tooltip wrapped to
// a readable width and lying on the screen. Run on a 1280-pixel screen,
// offscreen and under a headless Wayland compositor; each run leaves a
// picture of the window, the menu and the tooltip in the build folder.

#include "ScreenPicture.h"
#include "tst_main_fixture.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

QLabel* ShownToolTip() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("qtooltip_label") && widget->isVisible())
            return qobject_cast<QLabel*>(widget);
    return nullptr;
}

} // namespace

class TestReasonTips : public QObject {
    Q_OBJECT

private slots:
    void stayOnTopReasonWraps() {
        TMainFixture fixture;
        fixture.Desktop.StaysOnTop = false;
        fixture.Desktop.PlacesWindows =
            QGuiApplication::platformName() != QStringLiteral("wayland");
        auto window = fixture.Open();
        const QRect screen = window->screen()->geometry();
        QCOMPARE(screen.width(), 1280);
        // At the screen's right edge, where a long line runs off first.
        if (fixture.Desktop.PlacesWindows)
            window->move(screen.right() - window->frameGeometry().width(), window->y());

        auto* menu = Child<QMenu>(window.get(), "PopupOptions");
        Child<QToolButton>(window.get(), "btnOptions")->click();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        auto* item = Child<QAction>(window.get(), "mnAlwaysOnTop");
        const QPoint at = menu->actionGeometry(item).center();
        QHelpEvent hover(QEvent::ToolTip, at, menu->mapToGlobal(at));
        QApplication::sendEvent(menu, &hover);
        QLabel* tip = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (tip = ShownToolTip()) != nullptr; }));
        QVERIFY(QTest::qWaitForWindowExposed(tip));

        QVERIFY2(tip->text().contains(QStringLiteral("Wayland")), qPrintable(tip->text()));
        // Wrapped: more than one line, each shown whole, the tip on the screen.
        QVERIFY(tip->wordWrap());
        QVERIFY2(tip->height() >= 2 * tip->fontMetrics().lineSpacing(),
                 qPrintable(QStringLiteral("%1 px high").arg(tip->height())));
        QVERIFY(tip->heightForWidth(tip->width()) <= tip->height());
        QVERIFY2(
            screen.contains(tip->geometry()),
            qPrintable(
                QStringLiteral("at %1,%2, %3 wide").arg(tip->x()).arg(tip->y()).arg(tip->width())));
        SavePicture({window.get(), menu, tip},
                    QStringLiteral(KARBULES_SHOT_DIR "/reason-tooltip-%1.png")
                        .arg(QGuiApplication::platformName()));
        menu->close();
    }
};

QTEST_MAIN(TestReasonTips)
#include "tst_reason_tips.moc"
