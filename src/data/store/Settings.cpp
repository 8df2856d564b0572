/*
 * Carries the user's options between a TStoredOptions record and the "General" section of the
 * settings file. Loading reads the text a TIniFile already holds, with the record's own values as
 * fallbacks nearly throughout, and limits the wait between karbules and the text size on the way
 * in; saving writes the fields as they stand. Saving and resetting put their writes inside one
 * TIniFile::Update, so the helpers that take a writable TIniFile belong within such a call:
 * outside it, each write would lock and replace the file by itself.
 */
#include "store/Settings.h"

#include <algorithm>

namespace karbules {

namespace {

// These texts are the file's format: after a rename, the value stored under the old name is no
// longer found and its option falls back.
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
const std::string ShowAnotherEveryKey = "Show another every";
const std::string FontNameKey = "Font name";
const std::string TrayIconKey = "Tray icon";
const std::string KeepRunningInTrayKey = "Keep running in tray";
const std::string FollowColorSchemeKey = "Follow color scheme";
const std::string LeftKey = "Left";
const std::string TopKey = "Top";

// Both keys, each a whole number; otherwise no place at all, so that a half
// edited pair never puts the window somewhere nobody chose.
std::optional<TWindowPosition> ReadWindowPosition(const TIniFile& ini) {
    const auto& g = GeneralSection;
    // Two different fallbacks tell a missing or unreadable value from a stored one.
    const std::int32_t left = ini.ReadInteger(g, LeftKey, 0);
    const std::int32_t top = ini.ReadInteger(g, TopKey, 0);
    // With Left=120 and no Top, left is 120 both times but top is 0 and then 1, so the pair is
    // dropped. A stored 0 reads as 0 twice and counts as a place.
    if (left != ini.ReadInteger(g, LeftKey, 1) || top != ini.ReadInteger(g, TopKey, 1))
        return std::nullopt;
    return TWindowPosition{left, top};
}

void ReadLaterOptions(const TIniFile& ini, TSettings& s) {
    const auto& g = GeneralSection;
    // The clamp also covers the fallback. A stored 2000 becomes 1440, and -5 becomes 0, which
    // means never.
    s.ShowAnotherEvery =
        ClampShowAnotherEvery(ini.ReadInteger(g, ShowAnotherEveryKey, s.ShowAnotherEvery));
    // A key that is there with nothing after it yields an empty name, not the fallback.
    s.FontName = ini.ReadString(g, FontNameKey, s.FontName);
    s.TrayIcon = ini.ReadBool(g, TrayIconKey, s.TrayIcon);
    s.KeepRunningInTray = ini.ReadBool(g, KeepRunningInTrayKey, s.KeepRunningInTray);
    s.FollowColorScheme = ini.ReadBool(g, FollowColorSchemeKey, s.FollowColorScheme);
}

// A key at its default is deleted rather than written: the file then reads
// as it did before the option existed.
void WriteOrDelete(TIniFile& w, const std::string& key, bool value, bool fallback) {
    // Skipping the write would not be enough: an old "Tray icon=1" would switch the icon on again
    // at the next load.
    if (value == fallback)
        w.DeleteKey(GeneralSection, key);
    else
        w.WriteBool(GeneralSection, key, value);
}

void WriteLaterOptions(TIniFile& w, const TSettings& s) {
    // The member initialisers of TSettings decide what is left out. Changing one also changes what
    // existing files without that key mean.
    const TSettings defaults;
    const auto& g = GeneralSection;
    if (s.ShowAnotherEvery == defaults.ShowAnotherEvery)
        w.DeleteKey(g, ShowAnotherEveryKey);
    else
        w.WriteInteger(g, ShowAnotherEveryKey, s.ShowAnotherEvery);
    if (s.FontName == defaults.FontName)
        w.DeleteKey(g, FontNameKey);
    else
        w.WriteString(g, FontNameKey, s.FontName);
    WriteOrDelete(w, TrayIconKey, s.TrayIcon, defaults.TrayIcon);
    WriteOrDelete(w, KeepRunningInTrayKey, s.KeepRunningInTray, defaults.KeepRunningInTray);
    WriteOrDelete(w, FollowColorSchemeKey, s.FollowColorScheme, defaults.FollowColorScheme);
}

} // namespace

std::int32_t ClampShowAnotherEvery(std::int32_t minutes) {
    return std::clamp(minutes, 0, MaxShowAnotherEvery);
}

std::int32_t ClampTextSize(std::int32_t size) {
    return std::clamp(size, SmallestTextSize, LargestTextSize);
}

void LoadOptions(const TIniFile& ini, TStoredOptions& options) {
    const auto& g = GeneralSection;
    auto& s = options.Settings;
    options.Favorites = ini.ReadString(g, FavoritesKey, options.Favorites);
    // Flags are read as integers, so a stored number other than 0 counts as true.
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
    ReadLaterOptions(ini, s);
    // Without a readable pair the record keeps the position it came with; it is not cleared.
    if (const auto position = ReadWindowPosition(ini)) options.WindowPosition = position;
}

void SaveOptions(TIniFile& ini, const TStoredOptions& options) {
    // If one write throws, such as for a font name with a line break, Update reverts the whole
    // batch and the file keeps its old options.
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
        WriteLaterOptions(w, s);
        // Leaves only the lambda: the options above are still saved, and a Left and Top already in
        // the file stay. A write added below this line would be skipped whenever there is no
        // position.
        if (!options.WindowPosition) return;
        w.WriteInteger(g, LeftKey, options.WindowPosition->Left);
        w.WriteInteger(g, TopKey, options.WindowPosition->Top);
    });
}

void ResetKarbules(TIniFile& ini) {
    // Every copy, also of a key repeated by hand, or the walk would resume.
    ini.Update([](TIniFile& w) {
        // Both names go in one batch, so a failure cannot leave a file with one deleted and the
        // other still there.
        w.DeleteKeyEverywhere("Index");
        w.DeleteKeyEverywhere("Round");
    });
}

} // namespace karbules
