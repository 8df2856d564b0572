#pragma once

#include <QString>
#include <QWidget>

// What a screen reader says for a control: its name, then what it does.
inline void SetAccessible(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}
