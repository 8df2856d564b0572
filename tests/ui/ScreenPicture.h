#pragma once

// A picture of windows as they stand on the screen, left in the build
// folder for a person to look at.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QWidget>

inline void SavePicture(const QList<QWidget*>& windows, const QString& file) {
    QRect all;
    for (const QWidget* window : windows)
        all |= window->frameGeometry();
    QImage picture(all.size(), QImage::Format_ARGB32);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    for (QWidget* window : windows)
        painter.drawPixmap(window->geometry().topLeft() - all.topLeft(), window->grab());
    painter.end();
    QDir().mkpath(QFileInfo(file).path());
    picture.save(file);
}
