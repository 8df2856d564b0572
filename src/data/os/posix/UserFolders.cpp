#include "os/UserFolders.h"

#include "os/Process.h"

#include <cstdlib>
#include <filesystem>

namespace karbules {

namespace {

bool IsAbsolute(const char* path) {
    return path && *path == '/';
}

// The variable when it holds an absolute path; else the home folder and
// the rest, as the rules' defaults put it.
std::string FolderOr(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (IsAbsolute(value)) return value;
    return (std::filesystem::path(HomeFolder()) / underHome).string();
}

} // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    // A service or a login without a session environment: the user's entry.
    return os::HomeFromUserDatabase().value_or("/");
}

std::string ConfigHome() {
    return FolderOr("XDG_CONFIG_HOME", ".config");
}

std::string DataHome() {
    return FolderOr("XDG_DATA_HOME", ".local/share");
}

std::string CacheHome() {
    return FolderOr("XDG_CACHE_HOME", ".cache");
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return IsAbsolute(runtime) ? std::string(runtime) : CacheHome();
}

} // namespace karbules
