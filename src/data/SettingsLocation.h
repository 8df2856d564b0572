#pragma once

#include <string>

namespace karbules {

inline const char* const SettingsFileName = "Karbules.ini";

// The full path of the running executable.
std::string ExecutablePath();

// "Karbules.ini" in the executable's folder; when it is not there and that
// folder cannot be written (a system-wide install), the per-user file
// $XDG_CONFIG_HOME/Karbules/Karbules.ini (default ~/.config) instead, whose
// folder is made when missing.
std::string SettingsFilePath(const std::string& executablePath);

} // namespace karbules
