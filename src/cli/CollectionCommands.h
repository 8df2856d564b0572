#pragma once

#include "cli/CliContext.h"

namespace karbules::cli {

// add PATH...: makes karbule files and folders of them usable and selects them.
int AddCommand(TContext& c);

// remove PATH...: takes files out of the selection.
int RemoveCommand(TContext& c);

} // namespace karbules::cli
