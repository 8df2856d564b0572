#include "app/DisplayCheck.h"

#include "app/SocketProbe.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <cstdlib>
#include <sstream>
#include <vector>
#include <xcb/xcb.h>

namespace karbules {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Qt tries the platforms in turn and keeps the first that starts.
std::vector<std::string> PlatformsQtTries() {
    std::vector<std::string> names;
    const std::string chosen = Environment("QT_QPA_PLATFORM");
    if (chosen.empty()) {
        if (!Environment("WAYLAND_DISPLAY").empty() || Environment("XDG_SESSION_TYPE") == "wayland")
            names.emplace_back("wayland");
        names.emplace_back("xcb");
        return names;
    }
    // "name:arguments;name:arguments"
    std::istringstream list(chosen);
    for (std::string item; std::getline(list, item, ';');)
        if (!item.empty()) names.push_back(AsciiLower(item.substr(0, item.find(':'))));
    return names;
}

bool IsWayland(const std::string& platform) {
    return platform.rfind("wayland", 0) == 0;
}

bool CanOpenX(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opened;
}

// Where the Wayland client library looks: a full path, or a name in the
// runtime folder.
std::string WaylandSocketPath(const std::string& name) {
    if (!name.empty() && name.front() == '/') return name;
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    return runtime.empty() ? std::string() : runtime + "/" + name;
}

bool CanOpenWayland(const std::string& name) {
    // A connection the session handed over already stands.
    if (!Environment("WAYLAND_SOCKET").empty()) return true;
    return UnixSocketAnswers(WaylandSocketPath(name));
}

} // namespace

std::optional<std::string> UnreachableDisplay() {
    const std::vector<std::string> platforms = PlatformsQtTries();
    std::string tried;
    for (const std::string& platform : platforms) {
        std::string display;
        if (platform == "xcb") {
            display = Environment("DISPLAY");
            if (!display.empty() && CanOpenX(display)) return std::nullopt;
            display = display.empty() ? TranslateCore("an X display (DISPLAY is not set)")
                                      : FormatText(TranslateCore("display \"%s\""), {display});
        } else if (IsWayland(platform)) {
            display = Environment("WAYLAND_DISPLAY");
            if (display.empty()) display = "wayland-0";
            if (CanOpenWayland(display)) return std::nullopt;
            display = FormatText(TranslateCore("Wayland display \"%s\""), {display});
        } else {
            return std::nullopt;
        }
        // Translators: %s names a display; a second is added by "%s nor %s".
        tried = tried.empty() ? FormatText(TranslateCore("cannot open %s"), {display})
                              : FormatText(TranslateCore("%s nor %s"), {tried, display});
    }
    if (tried.empty()) return std::nullopt;
    // Nothing names a display at all: no desktop session here.
    if (Environment("DISPLAY").empty() && Environment("WAYLAND_DISPLAY").empty() &&
        Environment("QT_QPA_PLATFORM").empty())
        return TranslateCore("no display to open a window on");
    return tried;
}

} // namespace karbules
