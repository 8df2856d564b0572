#pragma once

#include "store/Settings.h"
#include "win32/WinApi.h"

#include <cstdint>
#include <optional>
#include <string>

// The options beside the window, in a dialog of their own that Options
// opens: a karbule every few minutes, the karbule font, the desktop's light
// or dark in the classic look, the tray icon and keeping running there.
// The record changes only when the dialog ends with OK.
void EditDesktopOptions(HWND owner, karbules::TSettings& settings);

// The minutes box's text: nothing when it is no number (the old value
// stays); a number beyond a day is a day.
std::optional<std::int32_t> MinutesFromText(const std::wstring& text);

// What a tick of the clock does: nothing while a dialog of ours is open,
// another karbule in a window the user sees, a balloon otherwise.
enum class TTickAction { Nothing, ShowInWindow, Notify };
TTickAction TickAction(bool visible, bool minimised, bool modalOpen);
