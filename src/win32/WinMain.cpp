// The entry routine of the Windows window: the optional wait of a start
// with Windows, the main window, the message loop; the options are written
// back once the loop has ended.

#include "session/SettingsLocation.h"
#include "store/Settings.h"
#include "text/Translate.h"
#include "win32/ErrorBox.h"
#include "win32/MainCommands.h"
#include "win32/MainWindow.h"
#include "win32/SingleInstance.h"
#include "win32/StartupWait.h"
#include "win32/Wide.h"
#include "win32/WinApi.h"
#include "win32/WindowText.h"

namespace {

// The settings file made ready for this run; when the first run's sample
// selection cannot be stored, the window starts all the same and reports
// the write that fails later.
std::string PreparedSettingsFile(const std::string& executablePath) {
    try {
        return karbules::PrepareSettingsFile(executablePath);
    } catch (const std::exception&) {
        return karbules::SettingsFilePath(executablePath);
    }
}

void WaitIfDelayed(const std::string& iniFileName, const std::vector<std::wstring>& arguments) {
    if (!IsDelayedStart(arguments)) return;
    std::int32_t delay = karbules::DefaultStartupDelay;
    try {
        delay = TMainCommands::StoredStartupDelay(iniFileName);
    } catch (const std::exception&) {
        // An unreadable file waits the default, as a missing one does.
    }
    Sleep(StartupWaitMs(arguments, delay));
}

// The key table acts on the main window's messages only, not on keys typed
// into the find dialog, which IsDialogMessage serves.
int MessageLoop(const TMainWindow& window) {
    const HWND main = window.Handle();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        const HWND find = window.FindDialog();
        if (find && IsDialogMessageW(find, &message)) continue;
        const HWND search = window.SearchDialog();
        if (search && IsDialogMessageW(search, &message)) continue;
        if ((message.hwnd == main || IsChild(main, message.hwnd)) &&
            TranslateAcceleratorW(main, window.Accelerators(), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    const std::string executablePath = karbules::ExecutablePath();
    const std::string iniFileName = PreparedSettingsFile(executablePath);
    const std::vector<std::wstring> arguments = CommandArguments();
    // A second start brings the running window forward instead; a start
    // with Windows finding one has nothing to do.
    const TSingleInstance running(iniFileName);
    if (!running.IsFirst()) {
        if (IsNextStart(arguments))
            TSingleInstance::AskRunningForAnother();
        else if (!IsDelayedStart(arguments))
            TSingleInstance::RaiseRunning();
        return 0;
    }
    WaitIfDelayed(iniFileName, arguments);
    karbules::BindCoreTranslations(executablePath, karbules::TCatalogueCharset::Utf8);
    BindWindowTranslations(executablePath);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES |
                                                                          ICC_LISTVIEW_CLASSES |
                                                                          ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    int result = 0;
    RunGuarded(nullptr, [&] {
        TMainCommands core(iniFileName, executablePath);
        TMainWindow window(instance, core, Widen(executablePath));
        window.Show(showCommand);
        result = MessageLoop(window);
        window.FormDestroy();
    });
    return result;
}
