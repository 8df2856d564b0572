/*
 * Works out where the settings, the samples and the readme are, starting from the path of the
 * program. A copy in a system folder keeps its settings in the user's configuration folder;
 * another copy keeps them beside itself where it can. PrepareSettingsFile runs the steps in order:
 * it finds the path, creates the folder and, when there is no settings file yet, selects the
 * sample index files. Folder and lookup errors are mostly taken as "not there" rather than thrown.
 */
#include "SettingsLocation.h"

#include "FileList.h"
#include "IniFile.h"
#include "InstallLayout.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace karbules {

namespace fs = std::filesystem;

// Empty when the link to the running program cannot be read.
std::string ExecutablePath() {
    std::error_code error;
    const auto path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

namespace {

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    // A HOME that is set but empty counts as unset; then the user database decides, and "/" is the
    // last resort.
    if (home && *home) return fs::path(home);
    const passwd* user = ::getpwuid(::getuid());
    return fs::path(user && user->pw_dir ? user->pw_dir : "/");
}

fs::path UserConfigFolder() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base
    // directory rules ask.
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg);
    return HomeFolder() / ".config";
}

fs::path Canonical(const fs::path& path) {
    std::error_code error;
    // Resolves links in the part of the path that exists and tidies the rest, so a folder missing
    // on this machine can still be compared.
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

// Both sides are made canonical, so where /bin is a link to /usr/bin the two count as one. Only
// the folder itself matches: a program in a subfolder of /usr/bin is no installed copy.
bool IsInstalledCopy(const std::string& executablePath,
                     const std::vector<std::string>& systemFolders) {
    const fs::path folder = Canonical(FolderOf(executablePath));
    return std::any_of(systemFolders.begin(), systemFolders.end(),
                       [&](const std::string& system) { return Canonical(system) == folder; });
}

std::string UserSettingsFilePath() {
    return (UserConfigFolder() / "Karbules" / SettingsFileName).string();
}

std::string SettingsFilePath(const std::string& executablePath,
                             const std::vector<std::string>& systemFolders) {
    if (IsInstalledCopy(executablePath, systemFolders)) return UserSettingsFilePath();
    const fs::path folder = FolderOf(executablePath);
    const fs::path beside = folder / SettingsFileName;
    // An existing file beside the program wins even in a folder that cannot be written; without
    // one, the folder must be writable.
    if (Exists(beside) || ::access(folder.c_str(), W_OK) == 0) return beside.string();
    return UserSettingsFilePath();
}

std::string SampleFolder(const std::string& executablePath) {
    return (FolderOf(executablePath) / layout::SamplesFromBin).lexically_normal().string();
}

std::string ReadmeFilePath(const std::string& executablePath) {
    const fs::path beside = FolderOf(executablePath) / "Readme.txt";
    const fs::path documentation =
        (FolderOf(executablePath) / layout::DocFromBin / "Readme.txt").lexically_normal();
    if (Exists(beside)) return beside.string();
    // When neither file exists the result still names a path: the documentation folder for an
    // installed copy, the program's folder otherwise.
    if (Exists(documentation) || IsInstalledCopy(executablePath)) return documentation.string();
    return beside.string();
}

bool SelectSamplesOnFirstRun(const std::string& iniFileName, const std::string& sampleFolder) {
    // A settings file that exists, whatever it holds, ends the first run, so a selection already
    // made is not replaced.
    if (Exists(iniFileName)) return false;
    std::vector<std::string> indexFiles;
    std::error_code error;
    // A missing sample folder sets error at once, so the loop does not run and no settings are
    // written.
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
    // The folder has to be there before the samples are selected, as that writes the settings
    // file. A folder that already exists is no error, and a failure to create one is not raised
    // here.
    fs::create_directories(fs::path(iniFileName).parent_path(), error);
    SelectSamplesOnFirstRun(iniFileName, SampleFolder(executablePath));
    return iniFileName;
}

} // namespace karbules
