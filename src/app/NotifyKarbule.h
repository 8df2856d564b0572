#pragma once

#include "pick/Random.h"
#include "platform/Notifier.h"

#include <iosfwd>
#include <string>

namespace karbules {

// A notification's body is cut to this much, so that a long karbule does not
// run off the screen; the window shows it whole.
inline constexpr int NotificationMaxChars = 400;
inline constexpr int NotificationMaxLines = 10;

// The karbule as a notification shows it: whole, when it fits; else as many
// whole lines as fit, then a line "…"; a first line that alone is too long
// is cut, at a space where one is near, and ends with "…".
QString NotificationBody(const QString& karbule);

// Shows the next karbule as a notification and advances the walk once the
// service took it; with no files selected, the notice instead. Failures go
// to err; returns the exit code (0 shown, 1 not).
int NotifyKarbule(TNotifier& notifier, const std::string& iniFileName, TRandom& random,
                  std::ostream& err);

} // namespace karbules
