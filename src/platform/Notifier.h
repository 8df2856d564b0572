#pragma once

#include <QString>

namespace karbules {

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
