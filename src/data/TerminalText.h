#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace karbules {

// "1 karbule file", "2 karbule files", "0 karbule files": the count and the
// noun in the number it takes.
std::string CountText(std::int64_t count, std::string_view one, std::string_view many);

// A text for one line of a terminal: every run of line breaks (CR or LF, as
// a message box's lines are cut) between words becomes one space; breaks at
// either end go.
std::string OneLineText(std::string_view text);

} // namespace karbules
