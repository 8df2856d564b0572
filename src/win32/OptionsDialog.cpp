/*
 * Lets the user edit a copy of the settings and hands it back only on OK. EditOptions puts the
 * copy on its stack and passes its address through RunModalDialog to Procedure, which keeps it in
 * DWLP_USER for later messages. Colours and the options behind More change the copy at once, while
 * the check boxes and the delay are read from their controls when OK is pressed. The five colour
 * panels are owner-drawn statics, tied to their settings by their place in one table.
 */
#include "win32/OptionsDialog.h"

#include "win32/DesktopOptions.h"
#include "win32/ModalDialog.h"
#include "win32/Wide.h"
#include "win32/WindowText.h"

#include <charconv>

using namespace karbules;

namespace {

const char* const Context = "TfOptions";
// The button to the options beside the window.
constexpr int IdMore = 150;

// The panels take 104 to 108, so an ID less IdFirstColor is the index into Panels. A new ID must
// not fall into that range.
enum : int {
    IdPondered = 101,
    IdStartWithWindows,
    IdDelay,
    IdFirstColor, // the five panels follow in the order of Panels
};

// One row of the table: where a label and its panel stand, and which member of the settings the
// panel edits. The pointer to member lets drawing and choosing share one path for the five
// colours.
struct TPanel {
    const char* Label;
    int LabelLeft, LabelTop; // the label runs up to its panel
    int Left, Top;
    TColor TSettings::*Color;
};

// The order fixes the control IDs. A label ends five pixels before its panel: the first is 130 -
// 15 - 5 = 110 pixels wide.
constexpr TPanel Panels[5] = {
    {"Background color:", 15, 95, 130, 90, &TSettings::WindowBgColor},
    {"Font color:", 195, 95, 275, 90, &TSettings::WindowFontColor},
    {"Bar background color:", 15, 125, 130, 120, &TSettings::BarBgColor},
    {"Bar font color:", 195, 125, 275, 120, &TSettings::BarFontColor},
    {"Bar inactive color:", 15, 155, 130, 150, &TSettings::BarInactiveColor},
};

// What the dialog edits: a copy of the record, and the colour dialog's
// custom colours, which live as long as this Options dialog.
struct TOptionsState {
    // More, the colour panels and OK write here; the caller's record stays as it was until
    // EditOptions copies this back.
    TSettings Settings;
    std::array<COLORREF, 16> CustomColors = PresetCustomColors();
};

// Runs once, from WM_INITDIALOG. The order of creation is the Tab order, and a label's mnemonic
// leads to the next control that takes the focus, so the delay label has to stand right before its
// edit box.
void CreateControls(HWND dialog, const TSettings& settings) {
    SetClientSize(dialog, 332, 223);
    AddControl(dialog, L"STATIC", L"", SS_ETCHEDFRAME, 5, 5, 322, 176);
    AddControl(dialog, L"BUTTON",
               Tr(Context, "&Karbules appearing probability according to files size"),
               BS_AUTOCHECKBOX | WS_TABSTOP, 15, 15, 271, 17, IdPondered);
    AddControl(dialog, L"BUTTON", Tr(Context, "&Start with Windows"), BS_AUTOCHECKBOX | WS_TABSTOP,
               15, 40, 271, 17, IdStartWithWindows);
    AddControl(dialog, L"STATIC",
               Tr(Context, "&Delay when the program starts with Windows (in ms):"), 0, 15, 65, 248,
               13);
    AddControl(dialog, L"EDIT", std::to_wstring(settings.StartupDelay),
               ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_TABSTOP, 270, 60, 46, 21, IdDelay,
               WS_EX_CLIENTEDGE);
    // SS_OWNERDRAW makes Windows ask for each panel through WM_DRAWITEM, and SS_NOTIFY makes a
    // static report clicks as STN_CLICKED; without it the panels would not react to the mouse.
    for (int i = 0; i < 5; ++i) {
        const TPanel& panel = Panels[i];
        AddControl(dialog, L"STATIC", Tr(Context, panel.Label), 0, panel.LabelLeft, panel.LabelTop,
                   panel.Left - panel.LabelLeft - 5, 13);
        // Named by its label for screen readers; drawn as a raised panel.
        AddControl(dialog, L"STATIC", WithoutMnemonic(Tr(Context, panel.Label)),
                   SS_OWNERDRAW | SS_NOTIFY, panel.Left, panel.Top, 41, 21, IdFirstColor + i);
    }
    AddControl(dialog, L"BUTTON", Tr(Context, "&OK"), BS_DEFPUSHBUTTON | WS_TABSTOP, 79, 190, 75,
               25, IDOK);
    AddControl(dialog, L"BUTTON", Tr(Context, "&Cancel"), BS_PUSHBUTTON | WS_TABSTOP, 179, 190, 75,
               25, IDCANCEL);
    AddControl(dialog, L"BUTTON", Tr(Context, "&More..."), BS_PUSHBUTTON | WS_TABSTOP, 259, 190, 68,
               25, IdMore);
    CheckDlgButton(dialog, IdPondered, settings.Pondered ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IdStartWithWindows,
                   settings.StartWithWindows ? BST_CHECKED : BST_UNCHECKED);
}

// The fill comes first, since the raised edge is drawn inside the same rectangle and would be
// painted over. The brush belongs to this call and is deleted as soon as it is used.
void DrawPanel(const DRAWITEMSTRUCT& item, COLORREF color) {
    RECT box = item.rcItem;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(item.hDC, &box, brush);
    DeleteObject(brush);
    DrawEdge(item.hDC, &box, EDGE_RAISED, BF_RECT);
}

void ChooseColor(HWND dialog, TOptionsState& state, int panel) {
    // A reference into the dialog's copy, so the assignment below changes the setting this panel
    // stands for.
    TColor& color = state.Settings.*Panels[panel].Color;
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = dialog;
    choose.rgbResult = COLORREF(color);
    choose.lpCustColors = state.CustomColors.data();
    // CC_RGBINIT makes the colour dialog start from rgbResult, the present colour; without it that
    // value would be ignored.
    choose.Flags = CC_FULLOPEN | CC_SOLIDCOLOR | CC_RGBINIT;
    if (!ChooseColorW(&choose)) return;
    color = TColor(choose.rgbResult);
    // The panel keeps no colour of its own: the repaint sends WM_DRAWITEM, which reads the new one
    // from the settings.
    InvalidateRect(GetDlgItem(dialog, IdFirstColor + panel), nullptr, TRUE);
}

// Runs on OK only. A delay that is no valid number leaves the earlier one in place, and the dialog
// still closes.
void ReadBack(HWND dialog, TSettings& settings) {
    settings.Pondered = IsDlgButtonChecked(dialog, IdPondered) == BST_CHECKED;
    settings.StartWithWindows = IsDlgButtonChecked(dialog, IdStartWithWindows) == BST_CHECKED;
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, IdDelay, text, 64);
    if (const auto delay = DelayFromText(text)) settings.StartupDelay = *delay;
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    // Null until WM_INITDIALOG has stored it, as a dialog gets some messages before that one.
    auto* state = reinterpret_cast<TOptionsState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        // Stored before the controls are made, so that a message they cause already finds the
        // state.
        SetWindowLongPtrW(dialog, DWLP_USER, l);
        CreateControls(dialog, reinterpret_cast<TOptionsState*>(l)->Settings);
        SetFocus(GetDlgItem(dialog, IdPondered));
        // FALSE keeps the focus just set; TRUE would let Windows choose the control itself.
        return FALSE;
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(l);
        // A control that is no panel gives an index outside 0 to 4 and is left to the default
        // handling.
        const int panel = int(item.CtlID) - IdFirstColor;
        if (!state || panel < 0 || panel >= 5) return FALSE;
        DrawPanel(item, COLORREF(state->Settings.*Panels[panel].Color));
        return TRUE;
    }
    case WM_SETCURSOR: {
        const int panel = GetDlgCtrlID(HWND(w)) - IdFirstColor;
        if (panel < 0 || panel >= 5) return FALSE;
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        // For this message the return value of a dialog procedure only says that it was handled;
        // the result goes through DWLP_MSGRESULT. TRUE there stops the default handling from
        // setting the arrow again.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(w);
        if (id >= IdFirstColor && id < IdFirstColor + 5 && HIWORD(w) == STN_CLICKED) {
            ChooseColor(dialog, *state, id - IdFirstColor);
            return TRUE;
        }
        // Its own OK changes this dialog's copy, which Cancel here drops.
        if (id == IdMore) {
            EditDesktopOptions(dialog, state->Settings);
            return TRUE;
        }
        // The controls must be read before EndDialog. Esc and the close box arrive as IDCANCEL and
        // skip the reading.
        if (id == IDOK) ReadBack(dialog, state->Settings);
        if (id == IDOK || id == IDCANCEL) EndDialog(dialog, id);
        return TRUE;
    }
    }
    return FALSE;
}

} // namespace

std::optional<std::int32_t> DelayFromText(const std::wstring& text) {
    const std::string narrow = Narrow(text);
    std::int32_t value = 0;
    const char* end = narrow.data() + narrow.size();
    const auto [stop, error] = std::from_chars(narrow.data(), end, value);
    // from_chars stops at the first character that does not fit, so the whole text must be used
    // up: "1500" gives 1500, "-5" gives -5, while "12a" stops early and "3000000000" is out of
    // range, so both give nothing. A leading blank or plus sign is refused too.
    if (narrow.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

std::array<COLORREF, 16> PresetCustomColors() {
    // The colour dialog shows the slots in two rows of eight, so index 8 starts the second row.
    std::array<COLORREF, 16> colors;
    colors.fill(RGB(255, 255, 255));
    colors[0] = GetSysColor(COLOR_ACTIVECAPTION);
    colors[1] = GetSysColor(COLOR_BTNFACE);
    colors[2] = GetSysColor(COLOR_WINDOW);
    colors[3] = GetSysColor(COLOR_HIGHLIGHT);
    colors[8] = GetSysColor(COLOR_CAPTIONTEXT);
    colors[9] = GetSysColor(COLOR_BTNTEXT);
    colors[10] = GetSysColor(COLOR_WINDOWTEXT);
    return colors;
}

void EditOptions(HWND owner, TSettings& settings) {
    TOptionsState state;
    state.Settings = settings;
    // Any result but IDOK leaves the caller's settings alone, including the -1 of a dialog that
    // could not be created.
    if (RunModalDialog(owner, Tr(Context, "Options"), Procedure, LPARAM(&state)) == IDOK)
        settings = state.Settings;
}
