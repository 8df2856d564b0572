#pragma once

#include "win32/WinApi.h"

#include <string>

// The caption of a menu button (Tag 0 to 4) in the user's language, its
// letter marked with "&".
std::wstring MenuButtonCaption(int tag);

// The bar at the top of the main window: the emblem, the five menu buttons,
// the separator the window is dragged by, and the minimise and close
// buttons. The buttons are owner-drawn BUTTON controls, so that each has
// its caption as its accessible name; the emblem and the separator are
// parts of the window itself, which answers WM_NCHITTEST for the separator.
// Places are in the window's client area (the bar lies at 1,1).
class TMainBar {
public:
    TMainBar() = default;
    ~TMainBar();
    TMainBar(const TMainBar&) = delete;
    TMainBar& operator=(const TMainBar&) = delete;

    void Create(HWND window, HINSTANCE instance, HFONT font);

    static RECT BarRect() { return {1, 1, 591, 23}; }
    // From the last menu button (wider where a translation needs it) to the
    // minimise button.
    RECT SeparatorRect() const { return {1 + FSeparatorLeft, 3, 553, 21}; }
    static RECT EmblemRect() { return {1, 3, 21, 21}; }
    // The menu button of a Tag (0 to 4), in the bar's own coordinates.
    RECT MenuButtonInBar(int tag) const;

    // The emblem, minimise and close buttons are shown in the terminal style only.
    void ShowTitleParts(bool shown);
    bool TitlePartsShown() const { return FTitleParts; }

    // Draws a button with the bar's colours (WM_DRAWITEM). False when the
    // item is none of the bar's.
    bool DrawButton(const DRAWITEMSTRUCT& item, COLORREF back, COLORREF text) const;
    // Redraws the buttons, as the colours changed.
    void Repaint() const;

    bool HasMarlett() const { return FMarlett != nullptr; }

private:
    void AddTooltip(HWND window, HWND button, const wchar_t* text);
    void DrawGlyph(HDC dc, const RECT& box, bool minimize, COLORREF text) const;

    HWND FButtons[7] = {};
    std::wstring FCaptions[7];
    std::wstring FTooltipTexts[2]; // the tooltips keep pointers to them
    int FLefts[7] = {}, FWidths[7] = {};
    int FSeparatorLeft = 221;
    HWND FTooltip = nullptr;
    HFONT FFont = nullptr;
    HFONT FMarlett = nullptr; // nothing where the font is missing
    bool FTitleParts = true;
};
