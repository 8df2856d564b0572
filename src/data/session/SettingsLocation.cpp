#include "session/SettingsLocation.h"

#include "generated/InstallLayout.h"
#include "os/Files.h"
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
    auto canonical = fs::weakly_canonical(path, error);
    if (error) canonical = path.lexically_normal();
    // "/usr/bin/" and "/usr/bin" are one folder.
    return canonical.has_filename() ? canonical : canonical.parent_path();
}

fs::path FolderOf(const std::string& executablePath) {
    return fs::path(executablePath).parent_path();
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
    if (Exists(folder.parent_path() / UninstallerFileName)) return true;
    return std::any_of(systemFolders.begin(), systemFolders.end(),
                       [&](const std::string& system) { return Canonical(system) == folder; });
}

std::string UserSettingsFilePath() {
    return (fs::path(ConfigHome()) / "Karbules" / SettingsFileName).string();
}

std::string SettingsFilePath(const std::string& executablePath,
                             const std::vector<std::string>& systemFolders) {
    if (IsInstalledCopy(executablePath, systemFolders)) return UserSettingsFilePath();
    const fs::path folder = FolderOf(executablePath);
    const fs::path beside = folder / SettingsFileName;
    if (Exists(beside) || os::May(folder.string(), os::TMay::Write)) return beside.string();
    return UserSettingsFilePath();
}

std::string UserDataFolder() {
    return (fs::path(DataHome()) / "karbules").string();
}

std::string DefaultFavoritesFile(const std::string& executablePath, const std::string& settingsFile,
                                 const std::vector<std::string>& systemFolders) {
    // Where a copy may keep its settings beside itself, it may keep the rest
    // of its files there too, so that the whole copy moves as one folder.
    const fs::path folder = FolderOf(executablePath);
    const bool portable = !IsInstalledCopy(executablePath, systemFolders) &&
                          Canonical(fs::path(settingsFile).parent_path()) == Canonical(folder);
    return FavoritesFileIn(portable ? folder.string() : UserDataFolder());
}

std::string SampleFolder(const std::string& executablePath) {
    return (FolderOf(executablePath) / layout::SamplesFromBin).lexically_normal().string();
}

std::string ReadmeFilePath(const std::string& executablePath) {
    return (fs::path(SampleFolder(executablePath)) / "Readme.txt").string();
}

bool SelectSamplesOnFirstRun(const std::string& iniFileName, const std::string& sampleFolder) {
    if (Exists(iniFileName)) return false;
    std::vector<std::string> indexFiles;
    std::error_code error;
    for (fs::directory_iterator it(sampleFolder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().extension() == ".ndx" && it->is_regular_file(error))
            indexFiles.push_back(it->path().string());
    }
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
    fs::create_directories(fs::path(iniFileName).parent_path(), error);
    SelectSamplesOnFirstRun(iniFileName, SampleFolder(executablePath));
    return iniFileName;
}

} // namespace karbules
