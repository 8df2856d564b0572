/*
 * Shows message boxes and runs commands behind a catch for every exception, turning an error into
 * a box and a false result.
 */
#include "win32/ErrorBox.h"

#include "win32/Wide.h"

#include <exception>

int ShowMessage(HWND owner, const std::wstring& caption, const std::wstring& text, UINT flags) {
    return MessageBoxW(owner, text.c_str(), caption.c_str(), flags);
}

std::wstring ErrorReportText(const std::string& message) {
    std::wstring text = Widen(message);
    if (text.empty() || text.back() != L'.') text += L'.';
    return text;
}

bool RunGuarded(HWND owner, const std::function<void()>& command) {
    std::wstring text;
    try {
        command();
        return true;
    } catch (const std::exception& error) {
        text = ErrorReportText(error.what());
    } catch (...) {
        text = ErrorReportText("Unknown error");
    }
    // Shown outside the handlers, so the exception is already gone while the box waits.
    ShowMessage(owner, AppTitle, text, MB_OK | MB_ICONERROR);
    return false;
}
