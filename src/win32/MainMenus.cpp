#include "win32/MainMenus.h"

#include <initializer_list>
#include <vector>

namespace {

void Add(HMENU menu, TCommand command, const wchar_t* text, UINT flags = MF_STRING) {
    AppendMenuW(menu, flags, command, text);
}

void Separator(HMENU menu) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

HMENU FileMenu() {
    HMENU menu = CreatePopupMenu();
    Add(menu, cmSaveKarbule, L"Save &karbule...\tCtrl+S");
    Separator(menu);
    Add(menu, cmCreateIndexes, L"&Create indexes...");
    Add(menu, cmSelectKarbuleFile, L"&Select karbule files...");
    Separator(menu);
    Add(menu, cmExit, L"E&xit\tQ");
    return menu;
}

HMENU EditMenu() {
    HMENU menu = CreatePopupMenu();
    // Ctrl+C is the text area's own key; the item only shows it.
    Add(menu, cmCopy, L"&Copy\tCtrl+C");
    Add(menu, cmSelectAll, L"Select &all\tCtrl+A");
    Separator(menu);
    Add(menu, cmFind, L"&Find...\tCtrl+F");
    Add(menu, cmSearchAgain, L"&Search again\tF3");
    return menu;
}

HMENU KarbulesMenu() {
    HMENU menu = CreatePopupMenu();
    Add(menu, cmShowAnother, L"Show another &karbule\tSpace");
    Add(menu, cmShowPrevious, L"Show &previous karbule\tBkSp");
    Add(menu, cmSearchCollections, L"&Search collections...\tCtrl+M");
    Separator(menu);
    Add(menu, cmAppendKarbule, L"&Append karbule to favorites\tCtrl+D");
    Add(menu, cmShowFavorites, L"Show favo&rites\tCtrl+R");
    Add(menu, cmEditFavorites, L"&Edit favorites...");
    Separator(menu);
    Add(menu, cmResetKarbules, L"&Reset karbules");
    Add(menu, cmCollections, L"&Collections...\tCtrl+L");
    return menu;
}

HMENU OptionsMenu() {
    HMENU menu = CreatePopupMenu();
    Add(menu, cmAlwaysOnTop, L"&Always on top", MF_STRING | MF_CHECKED);
    Add(menu, cmTerminalStyle, L"&Terminal style", MF_STRING | MF_CHECKED);
    Separator(menu);
    Add(menu, cmSelectFavoritesFile, L"Select fa&vorites file...");
    Add(menu, cmOptions, L"&Options...\tCtrl+O");
    return menu;
}

HMENU HelpMenu() {
    HMENU menu = CreatePopupMenu();
    Add(menu, cmViewReadme, L"View &Readme...");
    Add(menu, cmAbout, L"&About...");
    return menu;
}

// A key of the table acts whatever modifiers are held (anyModifier) or only
// with Ctrl, Shift and Alt not looked at: one accelerator per combination.
void AddKey(std::vector<ACCEL>& table, WORD key, TCommand command, bool ctrlRequired) {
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
    for (WORD key : {WORD(VK_OEM_MINUS), WORD(VK_SUBTRACT)})
        table.push_back({FVIRTKEY | FCONTROL, key, cmTextSmaller});
    for (WORD key : {WORD('0'), WORD(VK_NUMPAD0)})
        table.push_back({FVIRTKEY | FCONTROL, key, cmTextDefault});
    // Alt and a bar button's underlined letter press the button.
    const WORD letters[] = {'F', 'E', 'R', 'O', 'H'};
    for (WORD tag = 0; tag < 5; ++tag)
        table.push_back({FVIRTKEY | FALT, letters[tag], WORD(cmMenuFile + tag)});
    return CreateAcceleratorTableW(table.data(), int(table.size()));
}

} // namespace

TMainMenus::TMainMenus() {
    FPopups[0] = FileMenu();
    FPopups[1] = EditMenu();
    FPopups[2] = KarbulesMenu();
    FPopups[3] = OptionsMenu();
    FPopups[4] = HelpMenu();
    FAccelerators = KeyTable();
}

TMainMenus::~TMainMenus() {
    for (HMENU menu : FPopups)
        DestroyMenu(menu);
    DestroyAcceleratorTable(FAccelerators);
}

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
