#pragma once

#include <optional>
#include <string>

namespace karbules {

// Why no window can open, found out before Qt tries: where none of the
// platforms Qt tries reaches its display, Qt aborts the program. The
// platforms are those QT_QPA_PLATFORM lists, else X11, and Wayland first
// where WAYLAND_DISPLAY or the session type asks for it, as Qt picks them.
// A platform that needs no display (offscreen) or that is not known here is
// left to Qt. Returns what could not be opened, for one line on standard
// error; nothing when a window may be tried.
std::optional<std::string> UnreachableDisplay();

} // namespace karbules
