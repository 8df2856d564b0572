#pragma once

#include "pick/FileList.h"

#include <optional>
#include <vector>

namespace karbules {

// Each file's share of the picks, 0 to 1, as ChooseIndexPosition gives it:
// the share of the draws 0 .. TotalKarbules - 1 that lead to the file, so a
// weight that falls below the one before it, or below 0, shows as the
// chance it really has. Equal shares when not pondered or the total is
// negative; all unset when a running value cannot be read, as then every
// weighted pick fails. Draws that would lead past the last file belong to
// none.
std::vector<std::optional<double>> PickChances(const TFileList& list, bool pondered);

} // namespace karbules
