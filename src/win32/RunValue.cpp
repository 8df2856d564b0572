/*
 * Adds or removes the entry that makes Windows start the program at logon. WriteRunValue opens the
 * key through a small owner class, then sets or deletes the one value; a failed call ends in Fail,
 * which throws with the action, the key and the system's error code.
 */
#include "win32/RunValue.h"

#include "win32/WinApi.h"

#include <stdexcept>
#include <string>

namespace {

// The key and the system's reason, as every error of the program names them.
[[noreturn]] void Fail(const char* what, LSTATUS code) {
    // With "Cannot open" and code 5 the text starts with "Cannot open HKEY_CURRENT_USER" and ends
    // with ": system error 5".
    throw std::runtime_error(std::string(what) +
                             " HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"
                             ": system error " +
                             std::to_string(code));
}

// The key, closed however the write ends.
class TRegKey {
public:
    TRegKey(HKEY root, const wchar_t* path) {
        // Opens the key or creates a missing one. KEY_SET_VALUE is enough both to set and to
        // delete a value. When Fail throws here the destructor does not run, so no unopened key is
        // closed.
        const LSTATUS opened =
            RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &FKey, nullptr);
        if (opened != ERROR_SUCCESS) Fail("Cannot open", opened);
    }
    ~TRegKey() { RegCloseKey(FKey); }
    // A copy would close the same handle a second time.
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
        // The registry counts bytes and wants the closing null included: 20 characters make (20 +
        // 1) * 2 = 42 bytes.
        const auto bytes = DWORD((data.size() + 1) * sizeof(wchar_t));
        const LSTATUS written = RegSetValueExW(key.Handle(), RunValueName, 0, REG_SZ,
                                               reinterpret_cast<const BYTE*>(data.c_str()), bytes);
        if (written != ERROR_SUCCESS) Fail("Cannot write the value Karbules under", written);
        return;
    }
    const LSTATUS deleted = RegDeleteValueW(key.Handle(), RunValueName);
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND)
        Fail("Cannot delete the value Karbules under", deleted);
}
