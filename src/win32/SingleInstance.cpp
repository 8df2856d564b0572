/*
 * Uses a named mutex to tell whether this start is the first for its settings file, and reaches a
 * running main window by its class and title.
 */
#include "win32/SingleInstance.h"

#include "win32/Wide.h"

#include <cwctype>

bool IsNextStart(const std::vector<std::wstring>& arguments) {
    for (const std::wstring& argument : arguments)
        if (argument == L"--next") return true;
    return false;
}

std::wstring InstanceName(const std::string& iniFileName) {
    std::wstring name = L"Karbules:" + Widen(iniFileName);
    // For example, C:\Data\K.ini gives karbules:c:/data/k.ini.
    for (wchar_t& c : name) {
        if (c == L'\\') c = L'/';
        c = wchar_t(std::towlower(c));
    }
    return name;
}

TSingleInstance::TSingleInstance(const std::string& iniFileName) {
    FMutex = CreateMutexW(nullptr, TRUE, InstanceName(iniFileName).c_str());
    // CreateMutexW also succeeds when the mutex exists already; only the last error tells, so it
    // is read before any other call can change it.
    FFirst = FMutex && GetLastError() != ERROR_ALREADY_EXISTS;
}

TSingleInstance::~TSingleInstance() {
    if (!FMutex) return;
    // Only the first instance owns the mutex.
    if (FFirst) ReleaseMutex(FMutex);
    CloseHandle(FMutex);
}

void TSingleInstance::RaiseRunning() {
    HWND running = FindWindowW(L"TfMain", L"Karbules");
    if (!running) return;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
}

bool TSingleInstance::AskRunningForAnother() {
    HWND running = FindWindowW(L"TfMain", L"Karbules");
    if (!running) return false;
    return PostMessageW(running, RegisterWindowMessageW(ShowAnotherMessageName), 0, 0) != FALSE;
}
