#pragma once

#include <QString>

// The keys as the main window's key table knows them: Windows virtual-key
// codes (Backspace 8, Esc 27, Space 32, A..Z 65..90, F1..F12 112..123).
// 0 for a key the table never looks at.
int VirtualKeyCode(int qtKey);

// The object name of the menu item, or of btnMinimize, that a key runs;
// empty for every other key. Shift and Alt play no part.
QString KeyTableTarget(int virtualKey, bool ctrlHeld);
