#pragma once

#include <QString>
#include <QWidget>

// What a screen reader says for a control: its name, then what it does.
inline void SetAccessible(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

// A tooltip that explains something at length, such as why an item is off.
// Qt wraps a rich-text tooltip to a readable width; a plain one stays one
// line however long, and runs past the screen's edge.
inline QString WrappingToolTip(const QString& text) {
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}
