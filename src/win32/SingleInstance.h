#pragma once

#include "win32/WinApi.h"

#include <string>
#include <vector>

// One running window per settings file: a named mutex, held for the run.
// A second start finds it taken and brings the first window to the front
// instead (a start with Windows, finding one there, just ends).
class TSingleInstance {
public:
    explicit TSingleInstance(const std::string& iniFileName);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    bool IsFirst() const { return FFirst; }
    // Restores and raises the running copy's main window, if there is one.
    static void RaiseRunning();
    // Asks the running copy's main window for another karbule ("--next");
    // false when there is none.
    static bool AskRunningForAnother();

private:
    HANDLE FMutex = nullptr;
    bool FFirst = true;
};

// The message another start posts to ask for another karbule.
inline const wchar_t* const ShowAnotherMessageName = L"Karbules.ShowAnother";

// Whether the command line asks for another karbule ("--next").
bool IsNextStart(const std::vector<std::wstring>& arguments);

// The mutex's name: the settings file's path, letter case aside as
// Windows paths go, with the backslashes a kernel object name refuses.
std::wstring InstanceName(const std::string& iniFileName);
