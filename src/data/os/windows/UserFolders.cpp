#include "os/UserFolders.h"

#include "os/Process.h"
#include "os/windows/Native.h"

#include <knownfolders.h>
#include <memory>
#include <shlobj.h>

namespace karbules {

namespace {

// "C:\..." or "C:/...", or a share's "\\server\...": a path of its own
// (a POSIX shell's "/home/..." is none here).
bool IsAbsolute(const std::optional<std::string>& path) {
    if (!path || path->size() < 3) return false;
    const std::string& p = *path;
    const bool drive = ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z')) &&
                       p[1] == ':' && (p[2] == '\\' || p[2] == '/');
    const bool share = (p[0] == '\\' || p[0] == '/') && (p[1] == '\\' || p[1] == '/');
    return drive || share;
}

std::string KnownFolder(REFKNOWNFOLDERID id, const char* variable) {
    PWSTR folder = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &folder);
    const std::unique_ptr<wchar_t, decltype(&::CoTaskMemFree)> held(folder, ::CoTaskMemFree);
    if (SUCCEEDED(result) && folder) return os::windows::Narrow(folder);
    // The shell's database unavailable (a service): the variable it sets.
    const auto value = os::windows::Variable(variable);
    return IsAbsolute(value) ? *value : "C:\\";
}

// The XDG variable when it holds an absolute path, which lets tests and
// portable set-ups move a folder as on POSIX; else the known folder.
std::string FolderOr(const char* variable, REFKNOWNFOLDERID id, const char* fallback) {
    const auto value = os::windows::Variable(variable);
    if (IsAbsolute(value)) return *value;
    return KnownFolder(id, fallback);
}

} // namespace

std::string HomeFolder() {
    return KnownFolder(FOLDERID_Profile, "USERPROFILE");
}

std::string ConfigHome() {
    return FolderOr("XDG_CONFIG_HOME", FOLDERID_RoamingAppData, "APPDATA");
}

std::string DataHome() {
    return FolderOr("XDG_DATA_HOME", FOLDERID_RoamingAppData, "APPDATA");
}

std::string CacheHome() {
    return FolderOr("XDG_CACHE_HOME", FOLDERID_LocalAppData, "LOCALAPPDATA");
}

std::string RuntimeFolder() {
    const auto runtime = os::windows::Variable("XDG_RUNTIME_DIR");
    return IsAbsolute(runtime) ? *runtime : CacheHome();
}

} // namespace karbules
