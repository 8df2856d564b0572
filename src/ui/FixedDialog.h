#pragma once

#include <Qt>

// The flags of a dialog that cannot be resized: a caption with a close
// button and nothing else. A window manager then offers no maximise button,
// which could do nothing, and no minimise button, which would take the owner
// window along (a dialog is minimised with the window it belongs to).
inline constexpr Qt::WindowFlags FixedDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
           Qt::MSWindowsFixedSizeDialogHint;
}
