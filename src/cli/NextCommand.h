#pragma once

#include "CliContext.h"

namespace karbules::cli {

// The whole of --help.
extern const char* const Usage;

// next [FLAGS] [FILE...]: prints a karbule (and what the flags ask for).
int NextCommand(TContext& c);

} // namespace karbules::cli
