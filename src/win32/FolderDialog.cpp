#include "win32/FolderDialog.h"

#include <objbase.h>
#include <shlobj.h>

namespace {

// The chooser is a shell dialog and wants COM on its thread, for as long as
// it is open.
class TComScope {
public:
    TComScope() : FStarted(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComScope() {
        if (FStarted) CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

private:
    bool FStarted;
};

} // namespace

std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& title) {
    const TComScope com;
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (!chosen) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListW(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    if (!found) return std::nullopt;
    return std::wstring(path);
}
