#pragma once

#include "store/IniFile.h"
#include "text/Translate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace karbules {

// A colour as the settings file stores it: 0x00BBGGRR, red in the low byte.
using TColor = std::int32_t;

inline const std::string GeneralSection = "General";

// How long the program waits after a start at login, in milliseconds,
// unless the settings file says otherwise.
inline constexpr std::int32_t DefaultStartupDelay = 5000;
// The longest wait at start, ten minutes, whatever the settings file says: a
// desktop's log-in must not wait for days for a window.
inline constexpr std::int32_t MaxStartupDelay = 10 * 60 * 1000;

// The user options.
struct TSettings {
    bool Pondered = true;
    bool StartWithWindows = true;
    std::int32_t StartupDelay = DefaultStartupDelay;
    TColor WindowBgColor = 0;
    TColor WindowFontColor = 0xE0E0E0;
    TColor BarBgColor = 0x400000;
    TColor BarFontColor = 0xFFFFFF;
    TColor BarInactiveColor = 0x4E3D3D;
    // Started at login: a notification instead of the window.
    bool NotifyAtLogin = false;

    // The options below reach the file only when they differ from these
    // defaults, so a file of a user who never set them stays as it was.

    // Minutes between karbules that come by themselves; 0 never.
    std::int32_t ShowAnotherEvery = 0;
    // The karbule text's font family; empty: the look's own.
    std::string FontName;
    // An icon in the desktop's tray, and whether closing the window leaves
    // the program running there.
    bool TrayIcon = false;
    bool KeepRunningInTray = false;
    // The classic look follows the desktop's light or dark preference.
    bool FollowColorScheme = false;
};

// A day at most between karbules that come by themselves; a longer stored
// wait is taken as a day, a negative one as never.
inline constexpr std::int32_t MaxShowAnotherEvery = 24 * 60;
std::int32_t ClampShowAnotherEvery(std::int32_t minutes);

// The karbule text's size in pixels, as the user makes it larger or smaller.
inline constexpr std::int32_t DefaultTextSize = 11;
inline constexpr std::int32_t SmallestTextSize = 6;
inline constexpr std::int32_t LargestTextSize = 48;
std::int32_t ClampTextSize(std::int32_t size);

// Where the window's client area stood, in screen pixels.
struct TWindowPosition {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    bool operator==(const TWindowPosition&) const = default;
};

// Everything of "General" that is read at start and written at exit.
struct TStoredOptions {
    std::string Favorites;
    bool AlwaysOnTop = true;
    bool TerminalStyle = true;
    TSettings Settings;
    // Stored after every other option, so that readers that do not know
    // the key meet the others where they always were.
    std::int32_t TextSize = DefaultTextSize;
    // Nothing where the file holds no readable place (the window then starts
    // centred) or where the desktop places windows itself: the keys are then
    // neither read back nor written.
    std::optional<TWindowPosition> WindowPosition;
};

// Reads the options in their stored order. Every key that is missing or
// unreadable keeps the value the record already holds, except "Startup
// delay", which then becomes DefaultStartupDelay whatever the record held.
void LoadOptions(const TIniFile& ini, TStoredOptions& options);

// Writes the options in their stored order, as one replacement of the file.
void SaveOptions(TIniFile& ini, const TStoredOptions& options);

// Deletes every "Index" and then every "Round" in every section, as one
// replacement.
void ResetKarbules(TIniFile& ini);

inline const char* const ResetQuestionText =
    N_("Do you want to reset the viewed karbules? (All the karbules will be shown again)");

} // namespace karbules
