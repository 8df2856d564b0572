/*
 * Builds the window's five popup menus with their items, keys and separators, all in the
 * constructor. Each Create method makes its popup through CreatePopup and fills it through AddItem
 * and AddSeparator, keeping the pointers in members. An item that gets keys is also added to the
 * window itself, so that its keys work while the menu is closed. Popups, items and separators
 * carry object names, by which Qt's findChild can reach them from the window.
 */
#include "ui/MainMenus.h"

#include "ui/CheckItemAccessible.h"
#include "ui/CommandKeys.h"
#include "ui/OpeningKeys.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <utility>

TMainMenus::TMainMenus(QWidget& window) : FWindow(window) {
    InstallCheckItemAccessible();
    CreateFileMenu();
    CreateEditMenu();
    CreateKarbulesMenu();
    CreateOptionsMenu();
    CreateHelpMenu();
    // Comes after the five Create calls, since it reads the popup pointers they set.
    NamePopups();
}

// A menu has no title of its own: a screen reader names it after the bar
// button it pops up from.
void TMainMenus::NamePopups() {
    const std::pair<QMenu*, QString> popups[] = {
        {PopupFile, tr("File")},       {PopupEdit, tr("Edit")}, {PopupKarbules, tr("Karbules")},
        {PopupOptions, tr("Options")}, {PopupHelp, tr("Help")},
    };
    for (const auto& [popup, name] : popups)
        popup->setAccessibleName(name);
}

// The letter after & picks an item while the menu is open, here K, C, S, A and X. A new item needs
// a letter of its own, as Qt merely steps between items that share one.
void TMainMenus::CreateFileMenu() {
    PopupFile = CreatePopup("PopupFile");
    mnSaveKarbule =
        AddItem(PopupFile, "mnSaveKarbule", tr("Save &karbule..."), CtrlWithAny(Qt::Key_S));
    AddSeparator(PopupFile, "N1");
    mnCreateIndexes = AddItem(PopupFile, "mnCreateIndexes", tr("&Create indexes..."));
    mnSelectKarbuleFile = AddItem(PopupFile, "mnSelectKarbuleFile", tr("&Select karbule files..."));
    mnAddCollections = AddItem(PopupFile, "mnAddCollections", tr("&Add collections..."));
    AddSeparator(PopupFile, "N2");
    mnExit = AddItem(PopupFile, "mnExit", tr("E&xit"), AnyModifiers(Qt::Key_Q));
}

void TMainMenus::CreateEditMenu() {
    PopupEdit = CreatePopup("PopupEdit");
    // Ctrl+C is the text area's own key, which copies the same selection:
    // the item only shows it. Bound to no widget of the window, it never
    // takes the key from the text area.
    mnCopy = AddItem(PopupEdit, "mnCopy", tr("&Copy"));
    // Set after AddItem has returned: given no keys, it left the action out of the window's
    // actions. Passing the key to AddItem instead would bind it to the window.
    mnCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnSelectAll = AddItem(PopupEdit, "mnSelectAll", tr("Select &all"), CtrlWithAny(Qt::Key_A));
    AddSeparator(PopupEdit, "N4");
    mnFind = AddItem(PopupEdit, "mnFind", tr("&Find..."), CtrlWithAny(Qt::Key_F));
    mnSearchAgain =
        AddItem(PopupEdit, "mnSearchAgain", tr("&Search again"), AnyModifiers(Qt::Key_F3));
}

void TMainMenus::CreateKarbulesMenu() {
    PopupKarbules = CreatePopup("PopupKarbules");
    mnShowAnother = AddItem(PopupKarbules, "mnShowAnother", tr("Show another &karbule"),
                            AnyModifiers(Qt::Key_Space));
    mnShowPrevious = AddItem(PopupKarbules, "mnShowPrevious", tr("Show &previous karbule"),
                             AnyModifiers(Qt::Key_Backspace));
    // Ctrl+M: "match", as karbules-cli -m; no other command uses M.
    mnSearchCollections = AddItem(PopupKarbules, "mnSearchCollections",
                                  tr("&Search collections..."), CtrlWithAny(Qt::Key_M));
    AddSeparator(PopupKarbules, "N7");
    mnAppendKarbule = AddItem(PopupKarbules, "mnAppendKarbule", tr("&Append karbule to favorites"),
                              CtrlWithAny(Qt::Key_D));
    mnShowFavorites =
        AddItem(PopupKarbules, "mnShowFavorites", tr("Show favo&rites"), CtrlWithAny(Qt::Key_R));
    mnEditFavorites = AddItem(PopupKarbules, "mnEditFavorites", tr("&Edit favorites..."));
    AddSeparator(PopupKarbules, "N3");
    mnResetKarbules = AddItem(PopupKarbules, "mnResetKarbules", tr("&Reset karbules"));
    // Ctrl+L: the list of files; no other command uses L.
    mnCollections =
        AddItem(PopupKarbules, "mnCollections", tr("&Collections..."), CtrlWithAny(Qt::Key_L));
}

void TMainMenus::CreateOptionsMenu() {
    PopupOptions = CreatePopup("PopupOptions");
    mnAlwaysOnTop = AddItem(PopupOptions, "mnAlwaysOnTop", tr("&Always on top"));
    mnTerminalStyle = AddItem(PopupOptions, "mnTerminalStyle", tr("&Terminal style"));
    // Both switches start checked. setChecked emits toggled but not triggered, so a handler on
    // triggered does not run for this starting state.
    for (QAction* check : {mnAlwaysOnTop, mnTerminalStyle}) {
        check->setCheckable(true);
        check->setChecked(true);
    }
    AddSeparator(PopupOptions, "N6");
    mnSelectFavoritesFile =
        AddItem(PopupOptions, "mnSelectFavoritesFile", tr("Select fa&vorites file..."));
    mnOptions = AddItem(PopupOptions, "mnOptions", tr("&Options..."), CtrlWithAny(Qt::Key_O));
}

// Neither item has a key, so AddItem adds neither to the window's actions.
void TMainMenus::CreateHelpMenu() {
    PopupHelp = CreatePopup("PopupHelp");
    mnViewReadme = AddItem(PopupHelp, "mnViewReadme", tr("View &Readme..."));
    mnAbout = AddItem(PopupHelp, "mnAbout", tr("&About..."));
}

// The window is the menu's parent and deletes it.
QMenu* TMainMenus::CreatePopup(const char* name) {
    auto* menu = new QMenu(&FWindow);
    menu->setObjectName(QLatin1String(name));
    new TOpeningKeys(*menu);
    return menu;
}

// Makes the action a child of the menu, so it is deleted with it. Without keys the action belongs
// to the menu alone. With several keys the menu shows the first, while each of them triggers the
// item.
QAction* TMainMenus::AddItem(QMenu* menu, const char* name, const QString& caption,
                             const QList<QKeySequence>& keys) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    // The bar's menus pop up as context menus do, which some desktops show
    // without keys.
    action->setShortcutVisibleInContextMenu(true);
    if (keys.isEmpty()) return action;
    action->setShortcuts(keys);
    // All keys bound here share one window: a key given to two enabled items becomes ambiguous,
    // and Qt then triggers neither.
    FWindow.addAction(action);
    return action;
}

// addSeparator returns the new separator's action, which the menu owns, so it can be named at
// once.
void TMainMenus::AddSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}
