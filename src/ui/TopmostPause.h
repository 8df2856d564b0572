#pragma once

#include "ui/MainLook.h"

// Takes the main window out of the topmost layer while a file dialog is
// open, so the dialog is not hidden behind it, and puts it back however the
// command ends.
class TTopmostPause {
public:
    explicit TTopmostPause(TMainLook& look) : FLook(look) { FLook.LeaveTopmost(); }
    ~TTopmostPause() { FLook.ReturnTopmost(); }
    TTopmostPause(const TTopmostPause&) = delete;
    TTopmostPause& operator=(const TTopmostPause&) = delete;

private:
    TMainLook& FLook;
};
