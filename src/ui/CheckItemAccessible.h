#pragma once

// The items of the pop-up menus as assistive technology sees them.
//
// An item with a check mark is a check box, checked or not: a plain menu
// item says only that it is checked, and nothing at all while it is off, so a
// screen reader never learns it can be switched.
//
// Every item answers a reader's "press" or "toggle" at once and carries it
// out afterwards: an item that opens a modal dialog would otherwise keep the
// reader waiting for its reply until the dialog closes.
//
// Call once before the menus are first read; later calls do nothing.
void InstallCheckItemAccessible();
