#pragma once

#include <QFile>
#include <QString>

// The name of an X display no server holds: neither its socket nor its lock
// file exists. High numbers, far from those the test servers pick.
inline QString UnusedXDisplay() {
    for (int number = 4000; number < 5000; ++number) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(number);
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
        if (!QFile::exists(socket) && !QFile::exists(lock))
            return QStringLiteral(":%1").arg(number);
    }
    return QString();
}
