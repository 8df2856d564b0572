#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

// One colour of a widget's palette, the same whether its window is active
// or not, and when the widget is disabled.
inline void SetRoleColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    palette.setColor(QPalette::Disabled, role, color);
    widget->setPalette(palette);
}
