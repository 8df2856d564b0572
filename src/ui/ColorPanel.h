#pragma once

#include <QFrame>

// A colour panel of the Options dialog: a raised frame that shows a colour
// and opens the colour dialog when clicked. It stays out of the Tab order,
// but a screen reader finds it by its name and can press it.
class TColorPanel : public QFrame {
    Q_OBJECT

public:
    explicit TColorPanel(QWidget* parent);

    QColor Color() const;
    void SetColor(const QColor& color);
    // What a click does; also the accessible press action.
    void Press() { emit Pressed(); }

signals:
    void Pressed();
};
