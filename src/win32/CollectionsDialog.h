#pragma once

#include "session/Session.h"
#include "win32/WinApi.h"

// The Collections dialog: the selected karbule files with their number of
// karbules, their chance of being picked and how far their walk has come, a
// file that is missing or cannot be read marked with the reason, in a
// report-mode ListView. From it files or a folder are added, chosen files
// removed, the walks of the chosen files or of all reset and a file's
// folder opened. Every change goes through the window's session, under the
// settings lock, and the list is read again after it. Modal; the main
// window leaves the topmost layer while a file dialog of it is open.
void ShowCollections(HWND owner, karbules::TSession& session, bool ownerOnTop);
