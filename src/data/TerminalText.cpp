/*
 * Words counts and flattens messages for output on one terminal line.
 */
#include "TerminalText.h"

namespace karbules {

std::string CountText(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string OneLineText(std::string_view text) {
    std::string line;
    bool inBreak = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            inBreak = true;
            continue;
        }
        // The space waits for the next ordinary character, so breaks at the end leave none, and an
        // empty line skips those at the start.
        if (inBreak && !line.empty()) line += ' ';
        inBreak = false;
        line += c;
    }
    return line;
}

} // namespace karbules
