#pragma once

#include "Notifier.h"
#include "Random.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace karbules {

// True when the arguments (after the program's name) hold "--notify": a
// notification instead of the window, as the autostart entry may ask.
bool WantsNotification(const std::vector<std::string>& arguments);

// Shows the next karbule as a notification and advances the walk once the
// service took it; with no files selected, the notice instead. Failures go
// to err; returns the exit code (0 shown, 1 not).
int NotifyKarbule(TNotifier& notifier, const std::string& iniFileName, TRandom& random,
                  std::ostream& err);

} // namespace karbules
