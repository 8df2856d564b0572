#pragma once

#include "win32/WinApi.h"

// A file dialog takes the window out of the topmost layer while it is open
// and puts it back however the command ends.
class TTopmostPause {
public:
    TTopmostPause(HWND window, bool onTop) : FWindow(window), FOnTop(onTop) {
        if (FOnTop) Apply(HWND_NOTOPMOST);
    }
    ~TTopmostPause() {
        if (FOnTop) Apply(HWND_TOPMOST);
    }
    TTopmostPause(const TTopmostPause&) = delete;
    TTopmostPause& operator=(const TTopmostPause&) = delete;

private:
    void Apply(HWND after) { SetWindowPos(FWindow, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }
    HWND FWindow;
    bool FOnTop;
};
