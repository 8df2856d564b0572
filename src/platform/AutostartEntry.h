#pragma once

#include <QString>

namespace karbules {

// The per-user autostart entry that starts the program at login with
// "-delay": autostart/karbules.desktop in the user's configuration folder
// (ConfigHome: $XDG_CONFIG_HOME, else ~/.config).
QString AutostartEntryPath();

// The Exec value: the executable quoted by the Desktop Entry rules, then
// " -delay", and " --notify" when a notification is to show at login
// instead of the window.
QString AutostartExecValue(const QString& executablePath, bool notify = false);

// The whole Desktop Entry file: the program's icon, and TryExec with its
// path, so that the entry starts nothing once the program is gone.
QString AutostartEntryText(const QString& executablePath, bool notify = false);

// Writes the entry at entryPath atomically, creating its folder when missing.
// Throws EKarbuleError naming the file and the reason.
void WriteAutostartEntry(const QString& entryPath, const QString& executablePath,
                         bool notify = false);

// Deletes the entry; one that does not exist is no error. Throws
// EKarbuleError naming the file and the reason.
void RemoveAutostartEntry(const QString& entryPath);

} // namespace karbules
