#pragma once

// The Win32 headers in the order they need: windows.h first, which the
// others take their types from.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
// clang-format on
