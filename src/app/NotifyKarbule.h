#pragma once

#include "pick/Random.h"
#include "platform/Notifier.h"

#include <iosfwd>
#include <string>

namespace karbules {

// Shows the next karbule as a notification and advances the walk once the
// service took it; with no files selected, the notice instead. Failures go
// to err; returns the exit code (0 shown, 1 not).
int NotifyKarbule(TNotifier& notifier, const std::string& iniFileName, TRandom& random,
                  std::ostream& err);

} // namespace karbules
