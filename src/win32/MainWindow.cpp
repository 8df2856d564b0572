/*
 * Runs the main window: creates it with its controls, paints it and turns messages into calls on
 * the core and the dialogs. Procedure finds the object for a message and Handle sorts it; commands
 * go on to Command under RunGuarded. ShowText sets the text area and FShown together, and saving
 * and appending need both to encode the text again. LoadSettings spreads the stored options over
 * members and menu marks, CurrentOptions gathers them and FormDestroy writes them. ApplyColors
 * sets the colours and brushes that Paint, ControlColor and the bar's drawing then use.
 */
#include "win32/MainWindow.h"

#include "pick/Collections.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "session/Favorites.h"
#include "session/SettingsLocation.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"
#include "win32/CollectionsDialog.h"
#include "win32/ColorScheme.h"
#include "win32/EditLines.h"
#include "win32/ErrorBox.h"
#include "win32/FileDialogs.h"
#include "win32/FontChoice.h"
#include "win32/HelpDialogs.h"
#include "win32/OptionsDialog.h"
#include "win32/RunValue.h"
#include "win32/SingleInstance.h"
#include "win32/StatusTexts.h"
#include "win32/TopmostPause.h"
#include "win32/Wide.h"
#include "win32/WinApi.h"
#include "win32/WindowText.h"

#include <algorithm>
#include <vector>

using namespace karbules;

namespace {

// The sizes in Paint add up to these: 1 + 590 + 1 = 592 across, and down to the status panel's end
// at 381 + 22 = 403, with one frame line after it.
constexpr int ClientWidth = 592;
constexpr int ClientHeight = 404;
const wchar_t* const WindowClass = L"TfMain";
// Without WS_THICKFRAME and WS_MAXIMIZEBOX the user cannot resize the window, which the fixed
// positions in CreateChildren and Paint rely on.
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Right and bottom lie just outside the area: Rect(1, 381, 590, 22) gives {1, 381, 591, 403}.
RECT Rect(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}

void Fill(HDC dc, const RECT& rect, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The left and top edges count as inside, the right and bottom ones do not.
bool Inside(const RECT& rect, POINT point) {
    return PtInRect(&rect, point) != FALSE;
}

std::vector<std::string> Narrowed(const std::vector<std::wstring>& paths) {
    std::vector<std::string> narrow;
    for (const std::wstring& path : paths)
        narrow.push_back(Narrow(path));
    return narrow;
}

// A negative height asks for the height of the characters, 11 pixels, and not of the whole line
// cell.
HFONT DialogFont() {
    return CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                       L"MS Sans Serif");
}

// Null is taken as no brush yet. ControlColor only lends these brushes to the system, so the old
// one must be deleted here.
void ReplaceBrush(HBRUSH& brush, COLORREF color) {
    if (brush) DeleteObject(brush);
    brush = CreateSolidBrush(color);
}

} // namespace

// CreateWindowExW sends WM_CREATE before it returns, so the children exist by the time FormCreate
// runs at the end. The style has no WS_VISIBLE: the window is created hidden.
TMainWindow::TMainWindow(HINSTANCE instance, TMainCommands& core, std::wstring executablePath)
    : FInstance(instance), FCore(core), FExecutablePath(std::move(executablePath)) {
    FEmblem = HICON(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
    if (!FEmblem) FEmblem = LoadIconW(nullptr, IDI_APPLICATION);
    FMoveCursor = LoadCursorW(nullptr, IDC_SIZEALL);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would arrive, and a double click on the emblem would
    // do nothing.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass);

    // The rectangle grows outwards from the client area, so left and top turn negative and the
    // outer size is the difference of the edges.
    RECT outer{0, 0, ClientWidth, ClientHeight};
    AdjustWindowRectEx(&outer, WindowStyle, FALSE, WS_EX_TOPMOST);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Centred on the screen, in the topmost layer until the settings say otherwise.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    // The last argument carries this object to Procedure, which picks it up in WM_NCCREATE.
    FWindow = CreateWindowExW(WS_EX_TOPMOST, WindowClass, AppTitle, WindowStyle, left, top, width,
                              height, nullptr, nullptr, instance, this);
    if (!FWindow) throw std::runtime_error("Cannot create the main window");
    // The find dialog reports to its owner by this registered message, whose number is known only
    // at run time; Handle therefore compares it outside the switch.
    FFindMessage = RegisterWindowMessageW(FINDMSGSTRINGW);
    FShowAnotherMessage = RegisterWindowMessageW(ShowAnotherMessageName);
    FormCreate();
}

TMainWindow::~TMainWindow() {
    // The search dialog goes first, while the main window it was given and the members its
    // callbacks use still exist.
    FSearch.reset();
    // FWindow is null once WM_NCDESTROY has come, so a window already closed is not destroyed
    // twice.
    if (FWindow) DestroyWindow(FWindow);
    // Fonts and brushes go after the window, since its controls use them as long as they live.
    for (HGDIOBJ object :
         {HGDIOBJ(FFont), HGDIOBJ(FTextFont), HGDIOBJ(FTextBrush), HGDIOBJ(FStatusBrush)})
        if (object) DeleteObject(object);
}

// Runs inside WM_CREATE and needs FWindow, already set by Procedure. The font is made first
// because the bar takes it.
void TMainWindow::CreateChildren() {
    FFont = DialogFont();
    FBar.Create(FWindow, FInstance, FFont);
    // The text area on its panel (1,24), the status label on its own (1,381).
    mmKarbule = CreateWindowExW(0, L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE |
                                    ES_READONLY | ES_NOHIDESEL | ES_AUTOVSCROLL,
                                1 + 9, 24 + 2, 580, 352, FWindow, nullptr, FInstance, nullptr);
    // The label is cut at the bar's right edge.
    lblStatus = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 1 + 5,
                                381 + 5, 590 - 5, 14, FWindow, nullptr, FInstance, nullptr);
    // Only the label is given this font here; the text area gets its own from SetTextSize.
    SendMessageW(lblStatus, WM_SETFONT, WPARAM(FFont), FALSE);
    // A text of any length; the limit of 30,000 characters is the edit's default.
    SendMessageW(mmKarbule, EM_SETLIMITTEXT, 0, 0);
}

// ---------------------------------------------------------------- messages

LRESULT CALLBACK TMainWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // FWindow is set here because CreateWindowExW has not returned yet, while WM_CREATE already
    // needs the handle for the children.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TMainWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->FWindow = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(self));
    }
    auto* self = reinterpret_cast<TMainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // True for the messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO, and after
    // WM_NCDESTROY has cleared the pointer.
    if (!self) return DefWindowProcW(window, message, w, l);
    return self->Handle(message, w, l);
}

LRESULT TMainWindow::Handle(UINT message, WPARAM w, LPARAM l) {
    // Registering gives 0 on failure, and 0 is also WM_NULL; without the second test such a
    // message would have its l read as a pointer.
    if (message == FFindMessage && FFindMessage != 0) {
        const auto* find = reinterpret_cast<const FINDREPLACEW*>(l);
        // The dialog is closing: forgetting its handle lets OpenFind make a new one.
        if (find->Flags & FR_DIALOGTERM)
            FFindDialog = nullptr;
        else if (find->Flags & FR_FINDNEXT)
            RunGuarded(FWindow, [this] { FindNext(); });
        return 0;
    }
    // Asked before the switch, so a message it takes does not reach the cases below.
    if (LRESULT result = 0; HandleDesktopMessage(message, w, l, result)) return result;
    switch (message) {
    case WM_CREATE:
        CreateChildren();
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    // Reports the background as erased: Paint fills the whole client area itself, and erasing
    // first would only flicker.
    case WM_ERASEBKGND:
        return 1;
    // A read-only edit asks for its colours with WM_CTLCOLORSTATIC, as the label does, so
    // ControlColor tells the two apart by handle.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        return ControlColor(HDC(w), HWND(l));
    case WM_DRAWITEM:
        if (FBar.DrawButton(*reinterpret_cast<DRAWITEMSTRUCT*>(l), FBarBack, FBarText)) return TRUE;
        break;
    case WM_NCHITTEST:
        return HitTest(l);
    case WM_SETCURSOR:
        // HTCAPTION also stands for the real title bar in the normal style, so the position
        // decides. The message carries none, hence GetCursorPos.
        if (HWND(w) == FWindow && LOWORD(l) == HTCAPTION) {
            POINT point;
            GetCursorPos(&point);
            ScreenToClient(FWindow, &point);
            if (Inside(FBar.SeparatorRect(), point)) {
                SetCursor(FMoveCursor);
                return TRUE;
            }
        }
        break;
    // Like a double click on a system menu icon. Going through WM_CLOSE keeps the choice between
    // hiding and ending in one place.
    case WM_LBUTTONDBLCLK: {
        const POINT point{short(LOWORD(l)), short(HIWORD(l))};
        if (FBar.TitlePartsShown() && Inside(TMainBar::EmblemRect(), point))
            PostMessageW(FWindow, WM_CLOSE, 0, 0);
        return 0;
    }
    case WM_ACTIVATEAPP:
        // Only the terminal style has a bar colour of its own for the inactive program, but
        // ApplyColors works out the whole set again.
        FActive = w != FALSE;
        ApplyColors();
        return 0;
    case WM_SETFOCUS:
        // The focus is passed on, so the keyboard stays with the text area.
        SetFocus(mmKarbule);
        return 0;
    case WM_COMMAND:
        if (HWND(l) == mmKarbule) break; // the edit's notifications
        // The low word is the command, whether from a menu, a key or a button. An exception must
        // not leave the window procedure for the system's code, so commands run guarded.
        RunGuarded(FWindow, [this, w] { Command(LOWORD(w)); });
        return 0;
    case WM_CLOSE:
        if (KeepsRunningOnClose()) {
            ShowWindow(FWindow, SW_HIDE);
            return 0;
        }
        DestroyWindow(FWindow);
        return 0;
    case WM_DESTROY: {
        // Where the client area stands, for the next start.
        POINT corner{0, 0};
        ClientToScreen(FWindow, &corner);
        // A minimized window is parked far off the screen, so the position known before is kept.
        // CurrentOptions later takes FPosition into the stored options.
        if (!IsIconic(FWindow)) FPosition = TWindowPosition{corner.x, corner.y};
        PostQuitMessage(0);
        return 0;
    }
    // The last message of the window: clearing both links keeps Procedure from using the object
    // and the destructor from destroying the window again.
    case WM_NCDESTROY:
        SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
        FWindow = nullptr;
        return 0;
    }
    return DefWindowProcW(FWindow, message, w, l);
}

// The separator is the window's caption band: the system drags the window
// by it, in both styles.
LRESULT TMainWindow::HitTest(LPARAM l) {
    // The system decides first, so borders, title bar and its buttons keep their own hits; only
    // client points are looked at again.
    const LRESULT hit = DefWindowProcW(FWindow, WM_NCHITTEST, 0, l);
    if (hit != HTCLIENT) return hit;
    // Screen coordinates may be negative on a monitor left of or above the main one: a low word of
    // 65526 must become -10, which the cast to short does.
    POINT point{short(LOWORD(l)), short(HIWORD(l))};
    ScreenToClient(FWindow, &point);
    return Inside(FBar.SeparatorRect(), point) ? HTCAPTION : HTCLIENT;
}

void TMainWindow::Paint() {
    PAINTSTRUCT paint;
    // BeginPaint also marks the area as painted; without it WM_PAINT would come again and again.
    HDC dc = BeginPaint(FWindow, &paint);
    // The window's own background shows as the one-pixel frame lines.
    Fill(dc, Rect(0, 0, ClientWidth, ClientHeight), FFrame);
    Fill(dc, TMainBar::BarRect(), FBarBack);
    // Covers rows 24 to 379, and the status panel begins at 381: row 380 keeps the frame colour as
    // the line between them.
    Fill(dc, Rect(1, 24, 590, 356), FTextBack);
    Fill(dc, Rect(1, 381, 590, 22), FStatusBack);
    if (FBar.TitlePartsShown())
        DrawIconEx(dc, 1 + 2, 1 + 3, FEmblem, 16, 16, 0, nullptr, DI_NORMAL);
    EndPaint(FWindow, &paint);
}

// The brush fills the control and SetBkColor the cells behind the letters; the two must be the
// same colour or the text stands in boxes.
LRESULT TMainWindow::ControlColor(HDC dc, HWND control) {
    SetTextColor(dc, FTextColor);
    if (control == lblStatus) {
        SetBkColor(dc, FStatusBack);
        return LRESULT(FStatusBrush);
    }
    SetBkColor(dc, FTextBack);
    return LRESULT(FTextBrush);
}

void TMainWindow::Command(WORD command) {
    // The difference is the button's Tag: cmMenuOptions gives 203 - 200 = 3.
    if (command >= cmMenuFile && command <= cmMenuHelp) return OpenMenu(command - cmMenuFile);
    if (DesktopCommand(command)) return;
    switch (command) {
    case cmSaveKarbule:
        return SaveKarbule();
    case cmCreateIndexes:
        return CreateIndexes();
    case cmSelectKarbuleFile:
        return SelectKarbuleFiles();
    case cmExit:
        // Exit ends the program, also where closing keeps it in the tray.
        FQuitting = true;
        // Posted and not sent, so this command returns before the window is closed.
        PostMessageW(FWindow, WM_CLOSE, 0, 0);
        return;
    case cmClose:
        PostMessageW(FWindow, WM_CLOSE, 0, 0);
        return;
    case cmCopy:
        return Copy();
    case cmSelectAll:
        // An end of -1 stands for the end of the text.
        SendMessageW(mmKarbule, EM_SETSEL, 0, -1);
        return;
    case cmShowAnother:
        return ShowRandomKarbule();
    case cmShowPrevious:
        return ShowPrevious();
    case cmAppendKarbule:
        return AppendKarbule();
    case cmShowFavorites:
        return ShowFavorites();
    case cmEditFavorites:
        return EditFavorites();
    case cmResetKarbules:
        return ResetKarbules();
    case cmAlwaysOnTop:
        // Flip moves the mark first and the new state is then put into effect. The order matters
        // for the terminal style, as ApplyColors asks TerminalStyle() and not the argument.
        return SetStayOnTop(FMenus.Flip(cmAlwaysOnTop));
    case cmTerminalStyle:
        return SetTerminalStyle(FMenus.Flip(cmTerminalStyle));
    case cmSelectFavoritesFile:
        return SelectFavoritesFile();
    case cmMinimize:
        return Minimize();
    case cmTextLarger:
        // A step past the limits is held back by the clamp in SetTextSize.
        return SetTextSize(FTextSize + 1);
    case cmTextSmaller:
        return SetTextSize(FTextSize - 1);
    case cmTextDefault:
        return SetTextSize(DefaultTextSize);
    case cmFind:
        return OpenFind();
    case cmSearchAgain:
        return SearchAgain();
    case cmViewReadme:
        return ShowTextFile(FWindow, Tr("TfMain", "Readme"),
                            ReadmeFilePath(Narrow(FExecutablePath)));
    case cmOptions:
        return OpenOptions();
    case cmAbout:
        return ShowAboutBox(FWindow);
    case cmCollections:
        return ShowCollections(FWindow, FCore.Session(), AlwaysOnTop());
    case cmSearchCollections:
        return OpenSearch();
    }
}

// ---------------------------------------------------------------- start and end

void TMainWindow::FormCreate() {
    // Guarded apart from the first text below, so a failure in one does not keep the other from
    // running.
    RunGuarded(FWindow, [this] { LoadSettings(); });
    // Back where the user left it, if that place is on a screen; centred otherwise.
    if (FPosition) {
        // FPosition is the client area's corner, while SetWindowPos wants the window's. If the
        // frame adds 3 pixels on the left, client.left is -3 and a stored Left of 100 puts the
        // window at 97.
        RECT client{0, 0, ClientWidth, ClientHeight};
        AdjustWindowRectEx(&client, WindowStyle, FALSE, 0);
        // Only this corner is tested: a window that reaches over the screen's edge is still put
        // back.
        const POINT corner{FPosition->Left, FPosition->Top};
        if (MonitorFromPoint(corner, MONITOR_DEFAULTTONULL))
            SetWindowPos(FWindow, nullptr, FPosition->Left + client.left,
                         FPosition->Top + client.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // LoadSettings only stores values; these calls put them into effect. The text area's first
    // font and the first brushes are made here.
    SetTextSize(FTextSize);
    SetTerminalStyle(TerminalStyle());
    ApplyDesktopOptions();
    RunGuarded(FWindow, [this] { ShowRandomKarbule(); });
}

void TMainWindow::LoadSettings() {
    TStoredOptions defaults;
    // The favorites file has no fixed default, so the core is asked for it before the options are
    // read.
    defaults.Favorites = FCore.DefaultFavoritesFile();
    std::string warning;
    const TStoredOptions options = FCore.ReadOptions(defaults, warning);
    FFavoritesFile = options.Favorites;
    FMenus.SetChecked(cmAlwaysOnTop, options.AlwaysOnTop);
    FMenus.SetChecked(cmTerminalStyle, options.TerminalStyle);
    FSettings = options.Settings;
    FTextSize = options.TextSize;
    FPosition = options.WindowPosition;
    // Shown last, when the options are already taken over, so the warning does not hold them back.
    if (!warning.empty())
        ShowMessage(FWindow, AppTitle, Widen(warning), MB_OK | MB_ICONINFORMATION);
}

void TMainWindow::Show(int showCommand) {
    ShowWindow(FWindow, showCommand);
    // The window was created topmost and LoadSettings only set the mark; here the layer follows
    // it.
    SetStayOnTop(AlwaysOnTop());
    UpdateWindow(FWindow);
    SetFocus(mmKarbule);
}

// The counterpart of LoadSettings: an option added to one must be added to the other, or it is
// lost between two runs.
TStoredOptions TMainWindow::CurrentOptions() const {
    TStoredOptions options;
    options.Favorites = FFavoritesFile;
    options.AlwaysOnTop = AlwaysOnTop();
    options.TerminalStyle = TerminalStyle();
    options.Settings = FSettings;
    options.TextSize = FTextSize;
    options.WindowPosition = FPosition;
    return options;
}

void TMainWindow::FormDestroy() {
    // The window is gone: the boxes have no owner.
    const TStoredOptions options = CurrentOptions();
    // If the options cannot be written, the Windows start entry is left as it was, so the two do
    // not drift apart.
    if (!RunGuarded(nullptr, [this, &options] { FCore.WriteOptions(options); })) return;
    try {
        // Caught here and not by RunGuarded, so that the box can name the Registry.
        WriteRunValue(FSettings.StartWithWindows, FExecutablePath);
    } catch (const std::exception&) {
        ShowMessage(nullptr, Tr("TfMain", "Error"),
                    Tr("TfOptions", "Error while writing in the Windows Registry."),
                    MB_OK | MB_ICONERROR);
    }
}

// ---------------------------------------------------------------- the look

void TMainWindow::SetTerminalStyle(bool terminal) {
    // The terminal style changes neither size nor window style: a region cuts off caption and
    // borders, and the client area stays in place.
    RECT window;
    GetWindowRect(FWindow, &window);
    HRGN region = nullptr;
    if (terminal) {
        // The client area, relative to the window's top-left corner.
        POINT topLeft{0, 0};
        POINT bottomRight{ClientWidth, ClientHeight};
        ClientToScreen(FWindow, &topLeft);
        ClientToScreen(FWindow, &bottomRight);
        // With the window at 100,100 and its client area at 103,125, the region runs from 3,25 to
        // 595,429.
        region = CreateRectRgn(topLeft.x - window.left, topLeft.y - window.top,
                               bottomRight.x - window.left, bottomRight.y - window.top);
    } else {
        // The whole window rectangle, so caption and borders show again.
        region = CreateRectRgn(0, 0, window.right - window.left, window.bottom - window.top);
    }
    // The system owns the region from here on.
    SetWindowRgn(FWindow, region, TRUE);
    FBar.ShowTitleParts(terminal);
    ApplyColors();
}

void TMainWindow::ApplyColors() {
    // Three sources in order: the user's own colours in the terminal style, then the scheme if
    // SchemeLight gives a value, else the system's colours.
    if (TerminalStyle()) {
        FTextColor = COLORREF(FSettings.WindowFontColor);
        FTextBack = COLORREF(FSettings.WindowBgColor);
        FStatusBack = COLORREF(FSettings.WindowBgColor);
        FFrame = COLORREF(FSettings.BarFontColor);
        FBarBack = COLORREF(FActive ? FSettings.BarBgColor : FSettings.BarInactiveColor);
        FBarText = COLORREF(FSettings.BarFontColor);
    } else if (const auto light = SchemeLight()) {
        const TSchemeColors scheme = SchemeColors(*light);
        FTextColor = scheme.WindowText;
        FTextBack = scheme.Window;
        FStatusBack = scheme.BtnFace;
        FFrame = RGB(128, 128, 128);
        FBarBack = scheme.BtnFace;
        FBarText = scheme.WindowText;
    } else {
        FTextColor = GetSysColor(COLOR_WINDOWTEXT);
        FTextBack = GetSysColor(COLOR_WINDOW);
        FStatusBack = GetSysColor(COLOR_BTNFACE);
        FFrame = RGB(128, 128, 128);
        FBarBack = GetSysColor(COLOR_BTNFACE);
        FBarText = GetSysColor(COLOR_WINDOWTEXT);
    }
    // The brushes must follow their colours at once, since ControlColor hands out both together
    // for the next drawing.
    ReplaceBrush(FTextBrush, FTextBack);
    ReplaceBrush(FStatusBrush, FStatusBack);
    InvalidateRect(FWindow, nullptr, TRUE);
    InvalidateRect(mmKarbule, nullptr, TRUE);
    InvalidateRect(lblStatus, nullptr, TRUE);
    FBar.Repaint();
}

void TMainWindow::SetStayOnTop(bool onTop) {
    // The zeros are ignored because of SWP_NOMOVE and SWP_NOSIZE; only the layer changes.
    SetWindowPos(FWindow, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

// The new font is set before the old one is deleted, as the text area would otherwise hold a
// deleted font for a moment. With no font name chosen, a fixed-pitch font is asked for.
void TMainWindow::SetTextSize(int size) {
    FTextSize = ClampTextSize(size);
    const std::wstring family = KarbuleFontFamily(FSettings.FontName);
    HFONT font =
        CreateFontW(-FTextSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                    FSettings.FontName.empty() ? FIXED_PITCH : DEFAULT_PITCH, family.c_str());
    SendMessageW(mmKarbule, WM_SETFONT, WPARAM(font), TRUE);
    if (FTextFont) DeleteObject(FTextFont);
    FTextFont = font;
}

// ---------------------------------------------------------------- text and status

void TMainWindow::ShowText(const TStringList& lines) {
    // FShown must match the text area, since SaveKarbule and AppendKarbule pass both to the
    // encoders. Change the text through this method only.
    FShown = ShowLines(lines);
    SetWindowTextW(mmKarbule, FShown.Text.c_str());
    FTray.SetTip(FShown.Text);
    // Each new text from its first line, the next search from its start.
    SendMessageW(mmKarbule, EM_SETSEL, 0, 0);
    SendMessageW(mmKarbule, EM_SCROLLCARET, 0, 0);
}

void TMainWindow::SetStatus(const std::wstring& text) {
    SetWindowTextW(lblStatus, text.c_str());
}

std::wstring TMainWindow::StatusOf(const std::string& coreText) const {
    return Widen(coreText);
}

// ---------------------------------------------------------------- commands

void TMainWindow::OpenMenu(int tag) {
    // Null for a Tag outside 0 to 4.
    HMENU menu = FMenus.Popup(tag);
    if (!menu) return;
    const RECT button = FBar.MenuButtonInBar(tag);
    // The bar lies at 1,1; the menu opens 3 pixels below the button's
    // bottom-left corner taken as a point of the client area.
    POINT corner{button.left, button.bottom};
    ClientToScreen(FWindow, &corner);
    // Returns only when the menu is closed. Without TPM_RETURNCMD the choice arrives as a
    // WM_COMMAND of its own, and the focus goes back to the text area below.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, corner.x, corner.y + 3, 0,
                   FWindow, nullptr);
    SetFocus(mmKarbule);
}

// The pick stays pending in the core until it has been shown: StorePending keeps it, DropPending
// gives it up when showing fails. With no pick, the former text stays and only the status changes.
void TMainWindow::ShowRandomKarbule() {
    const std::optional<TPickResult> pick = FCore.Next(FSettings.Pondered);
    if (!pick) {
        ShowMessage(FWindow, NothingSelectedCaption(), NothingSelectedText(),
                    MB_OK | MB_ICONINFORMATION);
        SetStatus(NothingSelectedStatus());
        return;
    }
    try {
        ShowText(pick->Lines);
        const std::string source = CollectionSource(pick->KarbuleFile, CollectionsFolder());
        SetStatus(ShowingKarbuleText(Widen(source)));
    } catch (...) {
        FCore.DropPending();
        throw;
    }
    // Painted before its walk goes to disk, so the key is answered at once.
    UpdateWindow(FWindow);
    FCore.StorePending();
}

void TMainWindow::ShowPrevious() {
    ShowText(FCore.ShowPrevious());
    SetStatus(Tr("TKarbuleCommands", "Showing previous karbule"));
}

void TMainWindow::SaveKarbule() {
    // Declared first, so it lasts through dialog, save and status, and ends on each way out, also
    // a cancelled dialog or an exception.
    const TTopmostPause topmost(FWindow, AlwaysOnTop());
    const std::optional<std::wstring> file = SaveFile(
        FWindow, Tr("TfMain", "Text files (*.txt)|*.txt|All files (*.*)|*.*"), FSaveFileName);
    if (!file) return;
    // Kept before the write, so the name is remembered even if saving fails.
    FSaveFileName = *file;
    FCore.SaveKarbule(Narrow(*file), EncodeWhole(EditText(mmKarbule), FShown));
    SetStatus(Arg(Tr("TfMain", "Current karbule save to %1"), {*file}));
}

void TMainWindow::CreateIndexes() {
    const TTopmostPause topmost(FWindow, AlwaysOnTop());
    const auto files = OpenFiles(FWindow, Tr("TKarbuleCommands", "Select files"),
                                 Tr("TKarbuleCommands", "Karbule files (*.*)|*.*"));
    if (!files) return;
    // The wait cursor is put back on both ways out, after success and before the exception goes
    // on.
    const HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    int count = 0;
    try {
        // The core calls back for a file that is no karbule file, and the warning box appears
        // while the run is still under way.
        count = FCore.CreateIndexes(Narrowed(*files), [this](const std::string& file) {
            ShowMessage(FWindow, Tr("TfMain", "Warning"), NotAKarbuleFileText(Widen(file)),
                        MB_OK | MB_ICONWARNING);
        });
    } catch (...) {
        SetCursor(old);
        throw;
    }
    SetCursor(old);
    SetStatus(CreatedIndexesText(count));
}

void TMainWindow::SelectKarbuleFiles() {
    const TTopmostPause topmost(FWindow, AlwaysOnTop());
    const auto files =
        OpenFiles(FWindow, Tr("TKarbuleCommands", "Select files"),
                  Tr("TKarbuleCommands", "Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*"));
    if (!files) return;
    FCore.Select(Narrowed(*files));
    // The number of files chosen in the dialog, reached only if Select has not thrown.
    SetStatus(SelectedIndexFilesText(int(files->size())));
}

void TMainWindow::ResetKarbules() {
    // Runs before the question, so a pending walk is stored even if the user then answers no.
    FCore.StorePending();
    if (ShowMessage(FWindow, Tr("TfMain", "Confirmation"), Widen(TranslateCore(ResetQuestionText)),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    FCore.Reset();
}

void TMainWindow::AppendKarbule() {
    // Takes the displayed lines, where SaveKarbule takes the whole text. An exception skips the
    // status, so success is not reported wrongly.
    FCore.AppendToFavorites(FFavoritesFile, EncodeDisplayed(DisplayedLines(mmKarbule), FShown));
    SetStatus(AppendedToFavoritesText(Widen(FFavoritesFile)));
}

void TMainWindow::ShowFavorites() {
    TStringList lines;
    // Only reading is caught: a failure still records an empty text and shows it, then goes on to
    // RunGuarded in Handle.
    try {
        lines = FCore.ReadFavorites(FFavoritesFile);
    } catch (...) {
        // The text area is left empty; the former text is one
        // "Show previous karbule" away.
        FCore.RecordShown({});
        ShowText({});
        throw;
    }
    FCore.RecordShown(lines);
    ShowText(lines);
    SetStatus(ShowingFavoritesText(Widen(FFavoritesFile)));
}

void TMainWindow::EditFavorites() {
    // A .txt file is opened by the program tied to that extension; another may have none, so it is
    // given to Notepad.
    const std::wstring file = Widen(FFavoritesFile);
    // The outcome is not examined: a failed start reports nothing.
    if (HasTxtExtension(FFavoritesFile))
        ShellExecuteW(FWindow, L"open", file.c_str(), nullptr, nullptr, SW_SHOW);
    else
        ShellExecuteW(FWindow, L"open", L"notepad.exe", file.c_str(), nullptr, SW_SHOW);
    Minimize();
}

void TMainWindow::SelectFavoritesFile() {
    const TTopmostPause topmost(FWindow, AlwaysOnTop());
    const auto files = OpenFiles(FWindow, Tr("TfMain", "Select favorites file"),
                                 Tr("TfMain", "Text files (*.txt)|*.txt|All files (*.*)|*.*"),
                                 Widen(FFavoritesFile));
    // Of several marked files only the first counts.
    if (!files || files->empty()) return;
    // Only the path changes: the file is not read here, and the choice is stored with the other
    // options at the end.
    FFavoritesFile = Narrow(files->front());
}

void TMainWindow::Copy() {
    // The offsets come through pointers because the message's result has only 16 bits for each,
    // too few beyond 65535.
    DWORD start = 0, end = 0;
    SendMessageW(mmKarbule, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    // Nothing is marked, so the clipboard keeps what it has.
    if (start == end) return;
    // WM_COPY puts the selection on the clipboard as CF_UNICODETEXT.
    SendMessageW(mmKarbule, WM_COPY, 0, 0);
}

void TMainWindow::Minimize() {
    ShowWindow(FWindow, SW_MINIMIZE);
}

// ---------------------------------------------------------------- find

// The system's modeless find dialog, downwards only, without the case,
// whole-word and direction controls; owned by the window, it leaves the
// topmost state alone.
void TMainWindow::OpenFind() {
    // One dialog at a time: it uses FFind and FFindText as long as it is open, so they are
    // members, and resetting them under it would break it.
    if (FFindDialog) {
        SetForegroundWindow(FFindDialog);
        return;
    }
    FFind = {};
    FFind.lStructSize = sizeof(FFind);
    FFind.hwndOwner = FWindow;
    FFind.Flags = FR_DOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD | FR_HIDEUPDOWN;
    FFind.lpstrFindWhat = FFindText;
    FFind.wFindWhatLen = WORD(std::size(FFindText));
    FFindDialog = FindTextW(&FFind);
}

void TMainWindow::SearchAgain() {
    // The text outlives the dialog, so F3 works after it is closed; with no text yet, the dialog
    // asks for one.
    if (FFindText[0] == L'\0') return OpenFind();
    FindNext();
}

void TMainWindow::FindNext() {
    // A copy, since FFindText is the open dialog's own buffer and may change.
    const std::wstring findText = FFindText;
    const std::optional<int> found =
        FindNextOffset(FindLines(mmKarbule), SelectionStart(mmKarbule), findText);
    if (!found) {
        ShowMessage(FWindow, Tr("TfMain", "Not found"), NotFoundText(findText),
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The end lies after the last character: 3 characters found at 10 mark 10 to 13. ES_NOHIDESEL
    // keeps the mark visible while the dialog has the focus.
    SendMessageW(mmKarbule, EM_SETSEL, WPARAM(*found), LPARAM(*found + int(findText.size())));
    SendMessageW(mmKarbule, EM_SCROLLCARET, 0, 0);
}

// Confirmed or not, the colours as they now stand; the style and the
// region stay.
void TMainWindow::OpenOptions() {
    // The dialog works on FSettings itself, which may have changed before an exception, so both
    // ways out apply the settings.
    try {
        EditOptions(FWindow, FSettings);
    } catch (...) {
        ApplyDesktopOptions();
        throw;
    }
    ApplyDesktopOptions();
}

// ---------------------------------------------------------------- search

HWND TMainWindow::SearchDialog() const {
    // Null until the first search has been opened.
    return FSearch ? FSearch->Handle() : nullptr;
}

void TMainWindow::OpenSearch() {
    // Made on first use and then kept. The files are passed as a function, so the dialog can ask
    // for the selection of the moment. The found text is shown under RunGuarded because this call
    // does not come through Command.
    if (!FSearch)
        FSearch = std::make_unique<TSearchDialog>(
            FWindow, [this] { return FCore.Session().KarbuleFiles(); },
            [this](const TFoundPlace& place) {
                RunGuarded(FWindow, [this, &place] { ShowFound(place); });
            });
    FSearch->Open();
}

// Shown as "Show previous karbule" shows one: no walk moves, and Backspace
// then brings back what was shown before.
void TMainWindow::ShowFound(const TFoundPlace& place) {
    // Read before anything is recorded: if it fails, the text shown and the way back to earlier
    // ones stay as they were.
    TStringList lines = ReadFoundKarbule(place.KarbuleFile, place.Identity, place.Offset);
    FCore.RecordShown(lines);
    ShowText(lines);
    const std::string source = CollectionSource(place.KarbuleFile, CollectionsFolder());
    SetStatus(ShowingKarbuleText(Widen(source)));
}
