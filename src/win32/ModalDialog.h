#pragma once

#include "win32/WinApi.h"

#include <string>

// A modal dialog built in code: an empty in-memory template (the system's
// dialog class gives Tab, Enter, Esc and the modal loop) whose controls the
// dialog procedure makes at their pixel places in WM_INITDIALOG. Centred
// on the screen, owned by owner, so it stands above it also while that is
// topmost and has no taskbar button of its own.
INT_PTR RunModalDialog(HWND owner, const std::wstring& caption, DLGPROC procedure, LPARAM data);

// The same dialog modeless, hidden until shown; the message loop passes
// its messages through IsDialogMessage for its keys.
HWND CreateModelessDialog(HWND owner, const std::wstring& caption, DLGPROC procedure, LPARAM data);

// Gives the dialog this client size, centred on the screen.
void SetClientSize(HWND dialog, int width, int height);

// The width of a control's text in its font, without margins.
int CaptionWidth(HWND control, const std::wstring& text);

// A child control at a pixel place, in the dialog's font.
HWND AddControl(HWND dialog, const wchar_t* windowClass, const std::wstring& text, DWORD style,
                int left, int top, int width, int height, int id = 0, DWORD exStyle = 0);
