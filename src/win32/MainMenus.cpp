/*
 * Builds the window's five popup menus and its accelerator table in the constructor and frees them
 * in the destructor. Items and accelerators meet only in the command number: the key text beside
 * an item is for show, while the entry in KeyTable acts, so a changed shortcut needs both. The
 * check marks of the options menu are the stored state itself: Checked reads them back from the
 * menu, and no separate flag exists.
 */
#include "win32/MainMenus.h"

#include "win32/MainBar.h"
#include "win32/WindowText.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The item's text in the user's language, then its key after a tab.
void Add(HMENU menu, TCommand command, const char* text, const wchar_t* key = nullptr,
         UINT flags = MF_STRING) {
    // Only the text goes through Tr; the key name is added as it stands.
    std::wstring item = Tr("TMainMenus", text);
    if (key) item += std::wstring(L"\t") + key;
    AppendMenuW(menu, flags, command, item.c_str());
}

void Separator(HMENU menu) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

HMENU FileMenu() {
    HMENU menu = CreatePopupMenu();
    Add(menu, cmSaveKarbule, "Save &karbule...", L"Ctrl+S");
    Separator(menu);
    Add(menu, cmCreateIndexes, "&Create indexes...");
    Add(menu, cmSelectKarbuleFile, "&Select karbule files...");
    Separator(menu);
    Add(menu, cmExit, "E&xit", L"Q");
    return menu;
}

HMENU EditMenu() {
    HMENU menu = CreatePopupMenu();
    // Ctrl+C is the text area's own key; the item only shows it.
    Add(menu, cmCopy, "&Copy", L"Ctrl+C");
    Add(menu, cmSelectAll, "Select &all", L"Ctrl+A");
    Separator(menu);
    Add(menu, cmFind, "&Find...", L"Ctrl+F");
    Add(menu, cmSearchAgain, "&Search again", L"F3");
    return menu;
}

HMENU KarbulesMenu() {
    HMENU menu = CreatePopupMenu();
    Add(menu, cmShowAnother, "Show another &karbule", L"Space");
    Add(menu, cmShowPrevious, "Show &previous karbule", L"BkSp");
    Add(menu, cmSearchCollections, "&Search collections...", L"Ctrl+M");
    Separator(menu);
    Add(menu, cmAppendKarbule, "&Append karbule to favorites", L"Ctrl+D");
    Add(menu, cmShowFavorites, "Show favo&rites", L"Ctrl+R");
    Add(menu, cmEditFavorites, "&Edit favorites...");
    Separator(menu);
    Add(menu, cmResetKarbules, "&Reset karbules");
    Add(menu, cmCollections, "&Collections...", L"Ctrl+L");
    return menu;
}

HMENU OptionsMenu() {
    HMENU menu = CreatePopupMenu();
    // Both start checked. These marks stand until SetChecked is called with the stored options.
    Add(menu, cmAlwaysOnTop, "&Always on top", nullptr, MF_STRING | MF_CHECKED);
    Add(menu, cmTerminalStyle, "&Terminal style", nullptr, MF_STRING | MF_CHECKED);
    Separator(menu);
    Add(menu, cmSelectFavoritesFile, "Select fa&vorites file...");
    Add(menu, cmOptions, "&Options...", L"Ctrl+O");
    return menu;
}

HMENU HelpMenu() {
    HMENU menu = CreatePopupMenu();
    Add(menu, cmViewReadme, "View &Readme...");
    Add(menu, cmAbout, "&About...");
    return menu;
}

// A key of the table acts whatever modifiers are held (anyModifier) or only
// with Ctrl, Shift and Alt not looked at: one accelerator per combination.
void AddKey(std::vector<ACCEL>& table, WORD key, TCommand command, bool ctrlRequired) {
    // The system compares modifiers exactly, so Shift+Space needs an entry apart from Space. That
    // makes 2 * 2 * 2 = 8 entries for a key, or 4 where Ctrl is required.
    for (BYTE shift : {BYTE(0), BYTE(FSHIFT)})
        for (BYTE alt : {BYTE(0), BYTE(FALT)})
            for (BYTE ctrl : {BYTE(0), BYTE(FCONTROL)}) {
                if (ctrlRequired && !ctrl) continue;
                table.push_back({BYTE(FVIRTKEY | shift | alt | ctrl), key, command});
            }
}

HACCEL KeyTable() {
    std::vector<ACCEL> table;
    AddKey(table, VK_BACK, cmShowPrevious, false);
    AddKey(table, VK_ESCAPE, cmMinimize, false);
    AddKey(table, VK_SPACE, cmShowAnother, false);
    // With FVIRTKEY a letter is given by its virtual-key code, which equals the capital letter.
    AddKey(table, 'A', cmSelectAll, true);
    AddKey(table, 'D', cmAppendKarbule, true);
    AddKey(table, 'F', cmFind, true);
    // L: the list of files; M: "match", as karbules-cli -m.
    AddKey(table, 'L', cmCollections, true);
    AddKey(table, 'M', cmSearchCollections, true);
    AddKey(table, 'O', cmOptions, true);
    AddKey(table, 'Q', cmExit, false);
    AddKey(table, 'R', cmShowFavorites, true);
    AddKey(table, 'S', cmSaveKarbule, true);
    AddKey(table, VK_F3, cmSearchAgain, false);
    // The text size, as the Linux window has it.
    for (WORD key : {WORD(VK_OEM_PLUS), WORD(VK_ADD)})
        table.push_back({FVIRTKEY | FCONTROL, key, cmTextLarger});
    // The main keyboard and the numeric pad send different codes, so each size command has two
    // entries.
    for (WORD key : {WORD(VK_OEM_MINUS), WORD(VK_SUBTRACT)})
        table.push_back({FVIRTKEY | FCONTROL, key, cmTextSmaller});
    for (WORD key : {WORD('0'), WORD(VK_NUMPAD0)})
        table.push_back({FVIRTKEY | FCONTROL, key, cmTextDefault});
    // Alt and a bar button's underlined letter, in the user's language, press the button.
    for (WORD tag = 0; tag < 5; ++tag)
        if (const WORD letter = MnemonicKey(MenuButtonCaption(tag)))
            table.push_back({FVIRTKEY | FALT, letter, WORD(cmMenuFile + tag)});
    // The system copies the table, so the vector may go afterwards. A caption for which
    // MnemonicKey gives 0 gets no Alt key; tag 2 sends 200 + 2 = cmMenuKarbules.
    return CreateAcceleratorTableW(table.data(), int(table.size()));
}

} // namespace

TMainMenus::TMainMenus() {
    // The index is the button's Tag and must follow the order of cmMenuFile to cmMenuHelp. Checked
    // and SetChecked count on the options menu being number 3.
    FPopups[0] = FileMenu();
    FPopups[1] = EditMenu();
    FPopups[2] = KarbulesMenu();
    FPopups[3] = OptionsMenu();
    FPopups[4] = HelpMenu();
    FAccelerators = KeyTable();
}

// The popups hang on no window or menu bar, so the system would not free them with the window.
TMainMenus::~TMainMenus() {
    for (HMENU menu : FPopups)
        DestroyMenu(menu);
    DestroyAcceleratorTable(FAccelerators);
}

// The item must belong to the options menu: for an unknown one GetMenuState gives -1, which reads
// as checked.
bool TMainMenus::Checked(TCommand item) const {
    return GetMenuState(FPopups[3], item, MF_BYCOMMAND) & MF_CHECKED;
}

void TMainMenus::SetChecked(TCommand item, bool checked) {
    CheckMenuItem(FPopups[3], item, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

bool TMainMenus::Flip(TCommand item) {
    SetChecked(item, !Checked(item));
    return Checked(item);
}
