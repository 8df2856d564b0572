#include "win32/SingleInstance.h"

#include "win32/Wide.h"

#include <cwctype>

std::wstring InstanceName(const std::string& iniFileName) {
    std::wstring name = L"Karbules:" + Widen(iniFileName);
    for (wchar_t& c : name) {
        if (c == L'\\') c = L'/';
        c = wchar_t(std::towlower(c));
    }
    return name;
}

TSingleInstance::TSingleInstance(const std::string& iniFileName) {
    FMutex = CreateMutexW(nullptr, TRUE, InstanceName(iniFileName).c_str());
    FFirst = FMutex && GetLastError() != ERROR_ALREADY_EXISTS;
}

TSingleInstance::~TSingleInstance() {
    if (!FMutex) return;
    if (FFirst) ReleaseMutex(FMutex);
    CloseHandle(FMutex);
}

void TSingleInstance::RaiseRunning() {
    HWND running = FindWindowW(L"TfMain", L"Karbules");
    if (!running) return;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
}
