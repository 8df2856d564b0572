#pragma once

#include "win32/WinApi.h"

// The commands of the main window, as menu items, keys and bar buttons
// send them (WM_COMMAND).
enum TCommand : WORD {
    cmSaveKarbule = 100,
    cmCreateIndexes,
    cmSelectKarbuleFile,
    cmExit,
    cmCopy,
    cmSelectAll,
    cmShowAnother,
    cmShowPrevious,
    cmAppendKarbule,
    cmShowFavorites,
    cmEditFavorites,
    cmResetKarbules,
    cmAlwaysOnTop,
    cmTerminalStyle,
    cmSelectFavoritesFile,
    cmMinimize,
    cmClose,
    cmTextLarger,
    cmTextSmaller,
    cmTextDefault,
    cmFind,
    cmSearchAgain,
    cmViewReadme,
    cmAbout,
    cmOptions,
    cmSearchCollections,
    cmCollections,
    // The bar's menu buttons, by Alt and their letter: cmMenuFile + Tag.
    cmMenuFile = 200,
    cmMenuEdit,
    cmMenuKarbules,
    cmMenuOptions,
    cmMenuHelp,
};

// The five popup menus the bar's buttons open, in the order of their Tags.
// Each item's text carries its shortcut after a tab, which the menu shows
// right-aligned; the keys themselves are the accelerator table's.
class TMainMenus {
public:
    TMainMenus();
    ~TMainMenus();
    TMainMenus(const TMainMenus&) = delete;
    TMainMenus& operator=(const TMainMenus&) = delete;

    // The menu of a bar button's Tag (0 to 4), else nothing.
    HMENU Popup(int tag) const { return tag >= 0 && tag < 5 ? FPopups[tag] : nullptr; }

    bool Checked(TCommand item) const;
    void SetChecked(TCommand item, bool checked);
    // Flips the check mark and gives the new one.
    bool Flip(TCommand item);

    HACCEL Accelerators() const { return FAccelerators; }

private:
    HMENU FPopups[5] = {};
    HACCEL FAccelerators = nullptr;
};
