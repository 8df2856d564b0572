#include "win32/RunValue.h"

#include "win32/WinApi.h"

#include <stdexcept>

namespace {

// The key, closed however the write ends.
class TRegKey {
public:
    TRegKey(HKEY root, const wchar_t* path) {
        if (RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &FKey, nullptr) !=
            ERROR_SUCCESS)
            throw std::runtime_error("Cannot open the Run key");
    }
    ~TRegKey() { RegCloseKey(FKey); }
    TRegKey(const TRegKey&) = delete;
    TRegKey& operator=(const TRegKey&) = delete;
    HKEY Handle() const { return FKey; }

private:
    HKEY FKey = nullptr;
};

} // namespace

std::wstring RunValueData(const std::wstring& executablePath) {
    return L"\"" + executablePath + L"\" -delay";
}

void WriteRunValue(bool startWithWindows, const std::wstring& executablePath) {
    const TRegKey key(HKEY_CURRENT_USER, RunKeyPath);
    if (startWithWindows) {
        const std::wstring data = RunValueData(executablePath);
        const auto bytes = DWORD((data.size() + 1) * sizeof(wchar_t));
        if (RegSetValueExW(key.Handle(), RunValueName, 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(data.c_str()), bytes) != ERROR_SUCCESS)
            throw std::runtime_error("Cannot write the Run value");
        return;
    }
    const LSTATUS deleted = RegDeleteValueW(key.Handle(), RunValueName);
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND)
        throw std::runtime_error("Cannot delete the Run value");
}
