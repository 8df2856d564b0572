#include "ColorPanel.h"

#include <QAccessible>
#include <QAccessibleWidget>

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
            Panel()->Press();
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
    setFocusPolicy(Qt::NoFocus);
}

QColor TColorPanel::Color() const {
    return palette().color(QPalette::Window);
}

void TColorPanel::SetColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color);
    setPalette(colors);
}
