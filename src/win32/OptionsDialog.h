#pragma once

#include "store/Settings.h"
#include "win32/WinApi.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// The Options dialog: the eight options, changed in the record only when
// the dialog ends with OK. The delay box takes digits only (ES_NUMBER) and
// is right-aligned (ES_RIGHT); each colour panel opens the colour dialog.
void EditOptions(HWND owner, karbules::TSettings& settings);

// The delay box's text as a whole number: nothing when it is not a signed
// 32-bit one (empty, for instance), so that the old value stays.
std::optional<std::int32_t> DelayFromText(const std::wstring& text);

// The colour dialog's sixteen custom colours as each Options dialog starts
// them: slots A to D and I to K from the system colours, the others empty
// (white, as the colour dialog shows an empty slot).
std::array<COLORREF, 16> PresetCustomColors();
