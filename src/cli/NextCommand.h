#pragma once

#include "cli/CliContext.h"

namespace karbules::cli {

// next [FLAGS] [FILE...]: prints a karbule (and what the flags ask for).
int NextCommand(TContext& c);

} // namespace karbules::cli
