#include "store/Settings.h"

#include <algorithm>

namespace karbules {

namespace {

const std::string FavoritesKey = "Favorites";
const std::string AlwaysOnTopKey = "Always on top";
const std::string TerminalStyleKey = "Classic terminal style";
const std::string StartupDelayKey = "Startup delay";
const std::string StartWithWindowsKey = "Start with Windows";
const std::string PonderedKey = "Pondered probability";
const std::string WindowBgColorKey = "Window background color";
const std::string WindowFontColorKey = "Window font color";
const std::string BarBgColorKey = "Background color";
const std::string BarFontColorKey = "Font color";
const std::string BarInactiveColorKey = "Inactive color";
const std::string NotifyAtLoginKey = "Notify at login";
const std::string TextSizeKey = "Text size";
const std::string LeftKey = "Left";
const std::string TopKey = "Top";

// Both keys, each a whole number; otherwise no place at all, so that a half
// edited pair never puts the window somewhere nobody chose.
std::optional<TWindowPosition> ReadWindowPosition(const TIniFile& ini) {
    const auto& g = GeneralSection;
    // Two different fallbacks tell a missing or unreadable value from a stored one.
    const std::int32_t left = ini.ReadInteger(g, LeftKey, 0);
    const std::int32_t top = ini.ReadInteger(g, TopKey, 0);
    if (left != ini.ReadInteger(g, LeftKey, 1) || top != ini.ReadInteger(g, TopKey, 1))
        return std::nullopt;
    return TWindowPosition{left, top};
}

} // namespace

std::int32_t ClampTextSize(std::int32_t size) {
    return std::clamp(size, SmallestTextSize, LargestTextSize);
}

void LoadOptions(const TIniFile& ini, TStoredOptions& options) {
    const auto& g = GeneralSection;
    auto& s = options.Settings;
    options.Favorites = ini.ReadString(g, FavoritesKey, options.Favorites);
    options.AlwaysOnTop = ini.ReadBool(g, AlwaysOnTopKey, options.AlwaysOnTop);
    options.TerminalStyle = ini.ReadBool(g, TerminalStyleKey, options.TerminalStyle);
    s.StartupDelay = ini.ReadInteger(g, StartupDelayKey, DefaultStartupDelay);
    s.StartWithWindows = ini.ReadBool(g, StartWithWindowsKey, s.StartWithWindows);
    s.Pondered = ini.ReadBool(g, PonderedKey, s.Pondered);
    s.WindowBgColor = ini.ReadInteger(g, WindowBgColorKey, s.WindowBgColor);
    s.WindowFontColor = ini.ReadInteger(g, WindowFontColorKey, s.WindowFontColor);
    s.BarBgColor = ini.ReadInteger(g, BarBgColorKey, s.BarBgColor);
    s.BarFontColor = ini.ReadInteger(g, BarFontColorKey, s.BarFontColor);
    s.BarInactiveColor = ini.ReadInteger(g, BarInactiveColorKey, s.BarInactiveColor);
    s.NotifyAtLogin = ini.ReadBool(g, NotifyAtLoginKey, s.NotifyAtLogin);
    options.TextSize = ClampTextSize(ini.ReadInteger(g, TextSizeKey, options.TextSize));
    if (const auto position = ReadWindowPosition(ini)) options.WindowPosition = position;
}

void SaveOptions(TIniFile& ini, const TStoredOptions& options) {
    ini.Update([&](TIniFile& w) {
        const auto& g = GeneralSection;
        const auto& s = options.Settings;
        w.WriteString(g, FavoritesKey, options.Favorites);
        w.WriteBool(g, AlwaysOnTopKey, options.AlwaysOnTop);
        w.WriteBool(g, TerminalStyleKey, options.TerminalStyle);
        w.WriteInteger(g, StartupDelayKey, s.StartupDelay);
        w.WriteBool(g, StartWithWindowsKey, s.StartWithWindows);
        w.WriteBool(g, PonderedKey, s.Pondered);
        w.WriteInteger(g, WindowBgColorKey, s.WindowBgColor);
        w.WriteInteger(g, WindowFontColorKey, s.WindowFontColor);
        w.WriteInteger(g, BarBgColorKey, s.BarBgColor);
        w.WriteInteger(g, BarFontColorKey, s.BarFontColor);
        w.WriteInteger(g, BarInactiveColorKey, s.BarInactiveColor);
        w.WriteBool(g, NotifyAtLoginKey, s.NotifyAtLogin);
        w.WriteInteger(g, TextSizeKey, options.TextSize);
        if (!options.WindowPosition) return;
        w.WriteInteger(g, LeftKey, options.WindowPosition->Left);
        w.WriteInteger(g, TopKey, options.WindowPosition->Top);
    });
}

void ResetKarbules(TIniFile& ini) {
    // Every copy, also of a key repeated by hand, or the walk would resume.
    ini.Update([](TIniFile& w) {
        w.DeleteKeyEverywhere("Index");
        w.DeleteKeyEverywhere("Round");
    });
}

} // namespace karbules
