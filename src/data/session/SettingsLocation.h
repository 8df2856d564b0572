#pragma once

#include <string>
#include <vector>

namespace karbules {

inline const char* const SettingsFileName = "Karbules.ini";

// The full path of the running executable.
std::string ExecutablePath();

// The folders an installed copy's programs live in: the install folder the
// build was configured with and the system's own program folders.
std::vector<std::string> SystemProgramFolders();

// The uninstaller that the Windows installer puts into the folder above the
// programs' own (packaging/windows/karbules.nsi): a copy that came with it
// was installed, wherever the user chose to install it.
inline const char* const UninstallerFileName = "Uninstall.exe";

// True when the executable lies in one of those folders, or the folder above
// its own holds UninstallerFileName.
bool IsInstalledCopy(const std::string& executablePath,
                     const std::vector<std::string>& systemFolders = SystemProgramFolders());

// Karbules/Karbules.ini in ConfigHome() (UserFolders.h): ~/.config unless
// $XDG_CONFIG_HOME says otherwise.
std::string UserSettingsFilePath();

// Which settings file the programs use. An installed copy always uses the
// per-user file, never its own folder (not even as root). A copy run from
// its build folder or a folder it was unpacked into keeps "Karbules.ini"
// beside itself, unless that folder cannot be written and holds no settings
// file yet. Computes only: nothing is made on disk.
std::string
SettingsFilePath(const std::string& executablePath,
                 const std::vector<std::string>& systemFolders = SystemProgramFolders());

// karbules in DataHome() (UserFolders.h): ~/.local/share/karbules unless
// $XDG_DATA_HOME says otherwise; the program's own files of one user.
std::string UserDataFolder();

// The favourites file when the settings hold none. A copy that keeps its
// settings file beside itself keeps its favourites there too; every other
// copy, an installed one first of all, keeps them in UserDataFolder(). The
// folder of that default is made by the first append, not here.
std::string
DefaultFavoritesFile(const std::string& executablePath, const std::string& settingsFile,
                     const std::vector<std::string>& systemFolders = SystemProgramFolders());

// The sample collection's folder, laid out beside the programs' folder the
// same way in the build folder and in an installed copy.
std::string SampleFolder(const std::string& executablePath);

// The read-me the Help menu shows: "Readme.txt" beside the sample
// collection, in the program's own data folder (share/karbules), the same in
// the build folder and in an installed copy. Not the documentation folder:
// a system may be set up to leave that out.
std::string ReadmeFilePath(const std::string& executablePath);

// On the first run, that is while the settings file does not exist yet,
// selects every index file of the sample collection, so the first pick
// shows a karbule. Once the file exists it is left alone, even when it
// selects nothing: a user who removed every file keeps that choice. Returns
// whether it selected anything. Throws when the new settings file cannot
// be written.
bool SelectSamplesOnFirstRun(const std::string& iniFileName, const std::string& sampleFolder);

// The settings file a program started from this executable uses, made ready
// for it: the per-user folder is made when missing, and the first run gets
// the sample collection.
std::string PrepareSettingsFile(const std::string& executablePath);

} // namespace karbules
