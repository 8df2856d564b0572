/*
 * Creates and draws the bar's seven owner-drawn buttons. Create lays them out once from the table
 * of places, widening menu buttons for long captions, and makes the tooltips; DrawButton then
 * paints a button from the stored captions and fonts when the window passes on a draw request.
 * Indexes 0 to 4 are the menu buttons, 5 is minimise and 6 is close, in the table as in the member
 * arrays. Stored places count from the bar's corner, and 1 is added for the window's client area.
 */
#include "win32/MainBar.h"

#include "win32/MainMenus.h"
#include "win32/WinApi.h"
#include "win32/WindowText.h"

#include <algorithm>
#include <initializer_list>

namespace {

struct TButtonPlace {
    int Left;
    int Width;
    const char* Caption;
    WORD Command;
};

// Left and width in the bar of the English captions; all stand at 2 and
// are 18 high.
constexpr TButtonPlace Places[7] = {
    {20, 31, "&File", cmMenuFile},         {51, 31, "&Edit", cmMenuEdit},
    {82, 54, "Ka&rbules", cmMenuKarbules}, {136, 50, "&Options", cmMenuOptions},
    {186, 35, "&Help", cmMenuHelp},        {552, 18, "Minimize", cmMinimize},
    {570, 18, "Close", cmClose},
};
constexpr int SeparatorLeft = 221;

// A caption's width in the font, with the margins a tool button gives it.
int CaptionWidth(HWND button, HFONT font, const std::wstring& caption) {
    // DT_CALCRECT only measures: the box grows to the text and nothing is drawn. The "&" is not
    // counted, as DrawTextW takes it as the underline mark.
    HDC dc = GetDC(button);
    const HGDIOBJ old = SelectObject(dc, font);
    RECT box{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), -1, &box, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    return box.right - box.left + 8;
}

int CALLBACK FoundFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // One match is enough; 0 ends the enumeration.
    return 0;
}

// CreateFontW does not fail for a missing face but picks another font, in which the glyph letters
// could show as plain "0" and "r", so the face is looked up first.
bool FontInstalled(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, FoundFont, LPARAM(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

} // namespace

TMainBar::~TMainBar() {
    // FFont stays with the caller of Create; only the Marlett font is made here.
    if (FMarlett) DeleteObject(FMarlett);
}

std::wstring MenuButtonCaption(int tag) {
    return Tr("TMainBar", Places[tag].Caption);
}

RECT TMainBar::MenuButtonInBar(int tag) const {
    return {FLefts[tag], 2, FLefts[tag] + FWidths[tag], 20};
}

void TMainBar::Create(HWND window, HINSTANCE instance, HFONT font) {
    FFont = font;
    if (FontInstalled(L"Marlett"))
        FMarlett =
            CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, L"Marlett");
    FTooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                               0, 0, 0, window, nullptr, instance, nullptr);
    // A button grown for a longer translation takes its room from the
    // separator, so the title buttons stay at the bar's end.
    int left = Places[0].Left;
    for (int i = 0; i < 7; ++i) {
        const TButtonPlace& place = Places[i];
        FCaptions[i] = Tr("TMainBar", place.Caption);
        FButtons[i] = CreateWindowExW(0, L"BUTTON", FCaptions[i].c_str(),
                                      WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 3, place.Width, 18,
                                      window, HMENU(UINT_PTR(place.Command)), instance, nullptr);
        SendMessageW(FButtons[i], WM_SETFONT, WPARAM(font), FALSE);
        if (i >= 5) {
            FLefts[i] = place.Left;
            FWidths[i] = place.Width;
        } else {
            FLefts[i] = left;
            // A short caption does not make a button narrower than in the table. If the first
            // needs 41 instead of 31, the second starts at 61 instead of 51 and the other menu
            // buttons move 10 along.
            FWidths[i] = std::max(place.Width, CaptionWidth(FButtons[i], font, FCaptions[i]));
            left += FWidths[i];
        }
        MoveWindow(FButtons[i], 1 + FLefts[i], 3, FWidths[i], 18, FALSE);
    }
    // The English widths end at 221; longer captions push the separator right, but not past the
    // minimise button at 552.
    FSeparatorLeft = std::min(std::max(SeparatorLeft, left), Places[5].Left);
    FTooltipTexts[0] = Tr("TMainBar", "Minimize (Esc)");
    FTooltipTexts[1] = Tr("TMainBar", "Close");
    AddTooltip(window, FButtons[5], FTooltipTexts[0].c_str());
    AddTooltip(window, FButtons[6], FTooltipTexts[1].c_str());
}

void TMainBar::AddTooltip(HWND window, HWND button, const wchar_t* text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The button's handle serves as the tool's id, and the tooltip subclasses it to see the mouse
    // by itself, so the window need not relay messages.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = UINT_PTR(button);
    tool.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(FTooltip, TTM_ADDTOOLW, 0, LPARAM(&tool));
}

void TMainBar::ShowTitleParts(bool shown) {
    FTitleParts = shown;
    for (int i : {5, 6})
        ShowWindow(FButtons[i], shown ? SW_SHOWNA : SW_HIDE);
}

void TMainBar::Repaint() const {
    for (HWND button : FButtons)
        InvalidateRect(button, nullptr, TRUE);
}

// Marlett's "0" and "r"; where the font is missing, a bar and a cross of
// our own in the same places.
void TMainBar::DrawGlyph(HDC dc, const RECT& box, bool minimize, COLORREF text) const {
    // The font draws in the text colour DrawButton has set; the pen below needs the colour itself.
    if (FMarlett) {
        const HGDIOBJ old = SelectObject(dc, FMarlett);
        RECT place = box;
        DrawTextW(dc, minimize ? L"0" : L"r", 1, &place, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        return;
    }
    HPEN pen = CreatePen(PS_SOLID, 2, text);
    const HGDIOBJ old = SelectObject(dc, pen);
    // An 18 by 18 box at 0,0 has its centre at 9,9, so the bar runs from 5,12 to 12,12.
    const int cx = (box.left + box.right) / 2;
    const int cy = (box.top + box.bottom) / 2;
    if (minimize) {
        MoveToEx(dc, cx - 4, cy + 3, nullptr);
        LineTo(dc, cx + 3, cy + 3);
    } else {
        MoveToEx(dc, cx - 4, cy - 4, nullptr);
        LineTo(dc, cx + 4, cy + 4);
        MoveToEx(dc, cx + 3, cy - 4, nullptr);
        LineTo(dc, cx - 5, cy + 4);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

bool TMainBar::DrawButton(const DRAWITEMSTRUCT& item, COLORREF back, COLORREF text) const {
    int index = -1;
    for (int i = 0; i < 7; ++i)
        if (item.hwndItem == FButtons[i]) index = i;
    if (index < 0) return false;
    HDC dc = item.hDC;
    RECT box = item.rcItem;
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, text);
    // While pressed, the button gets a sunken edge and its content moves one pixel right and down.
    if (item.itemState & ODS_SELECTED) {
        DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT);
        OffsetRect(&box, 1, 1);
    }
    if (index >= 5) {
        DrawGlyph(dc, box, index == 5, text);
        return true;
    }
    const HGDIOBJ old = SelectObject(dc, FFont);
    DrawTextW(dc, FCaptions[index].c_str(), -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
    return true;
}
