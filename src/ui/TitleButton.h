#pragma once

#include <QToolButton>

// A flat bar button that shows the minimize or the close glyph: from the
// symbol font "Marlett" where the desktop has it, drawn by hand elsewhere.
class TTitleButton : public QToolButton {
    Q_OBJECT

public:
    enum class TGlyph { Minimize, Close };

    TTitleButton(TGlyph glyph, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGlyph FGlyph;
    bool FDrawOwnGlyph = true;
};
