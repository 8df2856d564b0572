/*
 * Works out from the executable's path where a copy of the program keeps its settings, favourites
 * and samples. The choice turns on IsInstalledCopy: an installed copy gets per-user folders, any
 * other may keep its files beside itself. PrepareSettingsFile ties the steps together and is the
 * one that changes the disk, making the settings folder before the samples are selected. Nothing
 * is remembered between calls, so each answer follows the disk as it is then.
 */
#include "session/SettingsLocation.h"

#include "generated/InstallLayout.h"
#include "os/Files.h"
#include "os/Paths.h"
#include "os/Process.h"
#include "os/UserFolders.h"
#include "pick/FileList.h"
#include "session/Favorites.h"
#include "store/IniFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace karbules {

namespace fs = std::filesystem;

std::string ExecutablePath() {
    return os::ExecutablePath();
}

namespace {

fs::path Canonical(const fs::path& path) {
    std::error_code error;
    // Resolves links in the part of the path that exists, so that "/bin" and "/usr/bin" compare
    // equal where one links to the other.
    auto canonical = fs::weakly_canonical(path, error);
    if (error) canonical = path.lexically_normal();
    // "/usr/bin/" and "/usr/bin" are one folder.
    return canonical.has_filename() ? canonical : canonical.parent_path();
}

fs::path FolderOf(const std::string& executablePath) {
    return os::PathOf(executablePath).parent_path();
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

} // namespace

std::vector<std::string> SystemProgramFolders() {
    return {layout::InstalledBinFolder,
            "/usr/bin",
            "/bin",
            "/usr/local/bin",
            "/usr/games",
            "/usr/local/games",
            "/usr/sbin",
            "/usr/local/sbin",
            "/sbin"};
}

bool IsInstalledCopy(const std::string& executablePath,
                     const std::vector<std::string>& systemFolders) {
    const fs::path folder = Canonical(FolderOf(executablePath));
    // For "/opt/k/bin/karbules" this looks for "/opt/k/Uninstall.exe".
    if (Exists(folder.parent_path() / UninstallerFileName)) return true;
    return std::any_of(systemFolders.begin(), systemFolders.end(), [&](const std::string& system) {
        return Canonical(os::PathOf(system)) == folder;
    });
}

std::string UserSettingsFilePath() {
    return os::TextOf(os::PathOf(ConfigHome()) / "Karbules" / SettingsFileName);
}

std::string SettingsFilePath(const std::string& executablePath,
                             const std::vector<std::string>& systemFolders) {
    if (IsInstalledCopy(executablePath, systemFolders)) return UserSettingsFilePath();
    const fs::path folder = FolderOf(executablePath);
    const fs::path beside = folder / SettingsFileName;
    // A settings file already there is enough, even in a read-only folder; write permission only
    // matters while there is none.
    if (Exists(beside) || os::May(os::TextOf(folder), os::TMay::Write)) return os::TextOf(beside);
    return UserSettingsFilePath();
}

std::string UserDataFolder() {
    return os::TextOf(os::PathOf(DataHome()) / "karbules");
}

std::string DefaultFavoritesFile(const std::string& executablePath, const std::string& settingsFile,
                                 const std::vector<std::string>& systemFolders) {
    // Where a copy may keep its settings beside itself, it may keep the rest
    // of its files there too, so that the whole copy moves as one folder.
    const fs::path folder = FolderOf(executablePath);
    // Both tests are needed: an unpacked copy in a read-only folder is not installed, yet its
    // settings may be the per-user ones, and then its favourites go to UserDataFolder() as well.
    const bool portable = !IsInstalledCopy(executablePath, systemFolders) &&
                          Canonical(os::PathOf(settingsFile).parent_path()) == Canonical(folder);
    return FavoritesFileIn(portable ? os::TextOf(folder) : UserDataFolder());
}

std::string SampleFolder(const std::string& executablePath) {
    return os::TextOf((FolderOf(executablePath) / layout::SamplesFromBin).lexically_normal());
}

std::string ReadmeFilePath(const std::string& executablePath) {
    return os::TextOf(os::PathOf(SampleFolder(executablePath)) / "Readme.txt");
}

bool SelectSamplesOnFirstRun(const std::string& iniFileName, const std::string& sampleFolder) {
    if (Exists(os::PathOf(iniFileName))) return false;
    std::vector<std::string> indexFiles;
    std::error_code error;
    // A folder that cannot be opened sets error and skips the loop. An error from is_regular_file
    // does not end it, since increment sets error afresh before the next test.
    for (fs::directory_iterator it(os::PathOf(sampleFolder), error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".ndx" && it->is_regular_file(error))
            indexFiles.push_back(os::TextOf(it->path()));
    }
    // Leaving before ini is made means no settings file is written here, so a later start can
    // still select the samples.
    if (indexFiles.empty()) return false;
    // The same order on every machine, whatever the folder listing gives.
    std::sort(indexFiles.begin(), indexFiles.end());
    TIniFile ini(iniFileName);
    SelectKarbuleFiles(ini, indexFiles);
    return true;
}

std::string PrepareSettingsFile(const std::string& executablePath) {
    const std::string iniFileName = SettingsFilePath(executablePath);
    std::error_code error;
    // A failure is not reported here; it shows when the settings are written.
    fs::create_directories(os::PathOf(iniFileName).parent_path(), error);
    SelectSamplesOnFirstRun(iniFileName, SampleFolder(executablePath));
    return iniFileName;
}

} // namespace karbules
