#include "ui/ColorPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Seen by assistive technology as a button whose value is its colour.
class TColorPanelAccessible : public QAccessibleWidget {
public:
    explicit TColorPanelAccessible(TColorPanel* panel)
        : QAccessibleWidget(panel, QAccessible::Button) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) return Panel()->Color().name();
        return QAccessibleWidget::text(which);
    }

    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            Panel()->PressLater();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    TColorPanel* Panel() const { return static_cast<TColorPanel*>(widget()); }
};

QAccessibleInterface* ColorPanelAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("TColorPanel")) return nullptr;
    return new TColorPanelAccessible(static_cast<TColorPanel*>(object));
}

// Black on light colours, white on dark ones: the focus frame shows on any.
QColor ContrastingColor(const QColor& color) {
    return color.lightness() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

TColorPanel::TColorPanel(QWidget* parent) : QFrame(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(ColorPanelAccessible);
        return true;
    }();
    (void)installed;
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // Tab only: a click opens the colour dialog, which takes the focus anyway.
    setFocusPolicy(Qt::TabFocus);
}

QColor TColorPanel::Color() const {
    return palette().color(QPalette::Window);
}

void TColorPanel::PressLater() {
    // Dropped with the panel should it go first.
    QMetaObject::invokeMethod(this, &TColorPanel::Press, Qt::QueuedConnection);
}

// Space and Enter press the panel, as they press a button; Enter therefore
// does not reach the dialog's default button while a panel has the focus.
void TColorPanel::keyPressEvent(QKeyEvent* event) {
    const bool pressKey = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                          event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (pressKey && plain && !event->isAutoRepeat()) {
        Press();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

void TColorPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QPen pen(ContrastingColor(Color()), 1, Qt::DashLine);
    painter.setPen(pen);
    const int inset = frameWidth() + 1;
    painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
}
