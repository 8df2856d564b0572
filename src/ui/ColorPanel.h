#pragma once

#include <QFrame>

// A colour panel of the Options dialog: a raised frame that shows a colour
// and opens the colour dialog when clicked. Keyboard users reach it with Tab
// (a dashed frame shows the focus) and press it with Space or Enter; a
// screen reader finds it by its name and can press it.
class TColorPanel : public QFrame {
    Q_OBJECT

public:
    explicit TColorPanel(QWidget* parent);

    QColor Color() const;
    // What a click or a key does.
    void Press() { emit Pressed(); }
    // What a screen reader's press does: the colour dialog runs once the
    // request has been answered, so the reader is not kept waiting for it.
    void PressLater();

signals:
    void Pressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
