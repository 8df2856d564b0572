#pragma once

#include <QString>

namespace karbules {

// A notification's body is cut to this much, so that a long karbule does not
// run off the screen; the window shows it whole.
inline constexpr int NotificationMaxChars = 400;
inline constexpr int NotificationMaxLines = 10;

// The karbule as a notification shows it: whole, when it fits; else as many
// whole lines as fit, then a line "…"; a first line that alone is too long
// is cut, at a space where one is near, and ends with "…".
QString NotificationBody(const QString& karbule);

// A desktop notification: a short message shown outside any window.
class TNotifier {
public:
    virtual ~TNotifier() = default;

    // Throws EKarbuleError, saying why, when no notification service took it.
    virtual void Notify(const QString& summary, const QString& body) = 0;
};

// The freedesktop Notifications service on the session bus, over QtDBus;
// each notification names the desktop entry "karbules" (the hint
// "desktop-entry").
class TDBusNotifier : public TNotifier {
public:
    void Notify(const QString& summary, const QString& body) override;
};

} // namespace karbules
