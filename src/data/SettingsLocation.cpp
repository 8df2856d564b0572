#include "SettingsLocation.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace karbules {

namespace fs = std::filesystem;

std::string ExecutablePath() {
    std::error_code error;
    const auto path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

namespace {

fs::path UserConfigFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg);
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".config";
}

} // namespace

std::string SettingsFilePath(const std::string& executablePath) {
    const fs::path folder = fs::path(executablePath).parent_path();
    const fs::path beside = folder / SettingsFileName;
    std::error_code error;
    if (fs::exists(beside, error) || ::access(folder.c_str(), W_OK) == 0) return beside.string();
    const fs::path userFolder = UserConfigFolder() / "Karbules";
    fs::create_directories(userFolder, error);
    return (userFolder / SettingsFileName).string();
}

} // namespace karbules
