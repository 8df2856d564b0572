#pragma once

#include "store/Settings.h"
#include "win32/MainBar.h"
#include "win32/MainCommands.h"
#include "win32/MainMenus.h"
#include "win32/SearchDialog.h"
#include "win32/ShownText.h"
#include "win32/TrayIcon.h"
#include "win32/WinApi.h"

#include <memory>
#include <optional>
#include <string>

// The main window: the bar with its menus, the text area (a read-only
// multi-line EDIT) that shows the current karbule, and the status line;
// the terminal style (a region that leaves only the client area, the
// caption band of our own) or the classic one. Every command runs inside
// the error report; what it asks of the core goes through TMainCommands.
class TMainWindow {
public:
    // Creates the window, still hidden: loads the settings, applies the look
    // and shows the first karbule (or the notice that no files are selected).
    TMainWindow(HINSTANCE instance, TMainCommands& core, std::wstring executablePath);
    ~TMainWindow();
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    HWND Handle() const { return FWindow; }
    HACCEL Accelerators() const { return FMenus.Accelerators(); }
    // The modeless find dialog while it is open, for the loop's IsDialogMessage.
    HWND FindDialog() const { return FFindDialog; }
    // The search dialog once it was opened, for the same.
    HWND SearchDialog() const;
    // Shows the window and applies the stored Always-on-top state.
    void Show(int showCommand);
    // Once the loop has ended: the options to the settings file, then the
    // Run value set or removed.
    void FormDestroy();

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    void CreateChildren();
    void Paint();
    LRESULT ControlColor(HDC dc, HWND control);
    LRESULT HitTest(LPARAM l);
    void Command(WORD command);

    // Start and end.
    void FormCreate();
    void LoadSettings();
    karbules::TStoredOptions CurrentOptions() const;

    // The look.
    void SetTerminalStyle(bool terminal);
    void ApplyColors();
    void SetStayOnTop(bool onTop);
    bool AlwaysOnTop() const { return FMenus.Checked(cmAlwaysOnTop); }
    bool TerminalStyle() const { return FMenus.Checked(cmTerminalStyle); }
    void SetTextSize(int size);

    // The text area and the status line.
    void ShowText(const karbules::TStringList& lines);
    void SetStatus(const std::wstring& text);
    std::wstring StatusOf(const std::string& coreText) const;

    // The commands.
    void OpenMenu(int tag);
    void ShowRandomKarbule();
    void ShowPrevious();
    void SaveKarbule();
    void CreateIndexes();
    void SelectKarbuleFiles();
    void ResetKarbules();
    void AppendKarbule();
    void ShowFavorites();
    void EditFavorites();
    void SelectFavoritesFile();
    void Copy();
    void Minimize();
    void OpenFind();
    void SearchAgain();
    void FindNext();
    void OpenOptions();
    void OpenSearch();
    void ShowFound(const TFoundPlace& place);

    // Beside the window (MainWindowDesktop.cpp): the clock, the tray icon,
    // the desktop's light or dark, the font, another start's requests.
    void ApplyDesktopOptions();
    bool HandleDesktopMessage(UINT message, WPARAM w, LPARAM l, LRESULT& result);
    bool DesktopCommand(WORD command);
    bool KeepsRunningOnClose() const;
    void Tick();
    void NotifyRandomKarbule();
    void TrayMessage(LPARAM l);
    void ShowTrayMenu();
    void ToggleWindow();
    void ShowWindowAgain();
    void CopyWhole();
    std::optional<bool> SchemeLight() const;

    HINSTANCE FInstance;
    TMainCommands& FCore;
    std::wstring FExecutablePath;
    HWND FWindow = nullptr;
    HWND mmKarbule = nullptr;
    HWND lblStatus = nullptr;
    TMainBar FBar;
    TMainMenus FMenus;
    HFONT FFont = nullptr;     // "MS Sans Serif" 8 points
    HFONT FTextFont = nullptr; // "Courier New" at the text size
    HICON FEmblem = nullptr;
    HCURSOR FMoveCursor = nullptr;

    karbules::TSettings FSettings;
    std::string FFavoritesFile;
    int FTextSize = karbules::DefaultTextSize;
    std::optional<karbules::TWindowPosition> FPosition; // the client area's corner
    bool FActive = false;
    std::wstring FSaveFileName;
    TShownText FShown;
    TTrayIcon FTray;
    bool FQuitting = false;
    UINT FShowAnotherMessage = 0; // another start's "--next"

    // The find dialog's record lives as long as the window: the dialog
    // writes the find text into it.
    UINT FFindMessage = 0;
    FINDREPLACEW FFind{};
    wchar_t FFindText[256] = {};
    HWND FFindDialog = nullptr;

    // Made at its first use, kept for the window's life.
    std::unique_ptr<TSearchDialog> FSearch;

    // The colours of the current style, for painting and WM_CTLCOLOR*.
    COLORREF FTextColor = 0, FTextBack = 0, FStatusBack = 0, FFrame = 0, FBarBack = 0, FBarText = 0;
    HBRUSH FTextBrush = nullptr, FStatusBrush = nullptr;
};
