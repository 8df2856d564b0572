#include "MainMenus.h"

#include "CommandKeys.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

TMainMenus::TMainMenus(QWidget& window) : FWindow(window) {
    CreateFileMenu();
    CreateEditMenu();
    CreateKarbulesMenu();
    CreateOptionsMenu();
    CreateHelpMenu();
}

void TMainMenus::CreateFileMenu() {
    PopupFile = CreatePopup("PopupFile");
    mnSaveKarbule = AddItem(PopupFile, "mnSaveKarbule", QStringLiteral("Save &karbule..."),
                            CtrlWithAny(Qt::Key_S));
    AddSeparator(PopupFile, "N1");
    mnCreateIndexes = AddItem(PopupFile, "mnCreateIndexes", QStringLiteral("&Create indexes..."));
    mnSelectKarbuleFile =
        AddItem(PopupFile, "mnSelectKarbuleFile", QStringLiteral("&Select karbule files..."));
    mnAddCollections =
        AddItem(PopupFile, "mnAddCollections", QStringLiteral("&Add collections..."));
    AddSeparator(PopupFile, "N2");
    mnExit = AddItem(PopupFile, "mnExit", QStringLiteral("E&xit"), AnyModifiers(Qt::Key_Q));
}

void TMainMenus::CreateEditMenu() {
    PopupEdit = CreatePopup("PopupEdit");
    // Ctrl+C is the text area's own key, which copies the same selection:
    // the item only shows it. Bound to no widget of the window, it never
    // takes the key from the text area.
    mnCopy = AddItem(PopupEdit, "mnCopy", QStringLiteral("&Copy"));
    mnCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnSelectAll =
        AddItem(PopupEdit, "mnSelectAll", QStringLiteral("Select &all"), CtrlWithAny(Qt::Key_A));
    AddSeparator(PopupEdit, "N4");
    mnFind = AddItem(PopupEdit, "mnFind", QStringLiteral("&Find..."), CtrlWithAny(Qt::Key_F));
    mnSearchAgain = AddItem(PopupEdit, "mnSearchAgain", QStringLiteral("&Search again"),
                            AnyModifiers(Qt::Key_F3));
}

void TMainMenus::CreateKarbulesMenu() {
    PopupKarbules = CreatePopup("PopupKarbules");
    mnShowAnother = AddItem(PopupKarbules, "mnShowAnother", QStringLiteral("Show another &karbule"),
                            AnyModifiers(Qt::Key_Space));
    mnShowPrevious =
        AddItem(PopupKarbules, "mnShowPrevious", QStringLiteral("Show &previous karbule"),
                AnyModifiers(Qt::Key_Backspace));
    AddSeparator(PopupKarbules, "N7");
    mnAppendKarbule =
        AddItem(PopupKarbules, "mnAppendKarbule", QStringLiteral("&Append karbule to favorites"),
                CtrlWithAny(Qt::Key_D));
    mnShowFavorites = AddItem(PopupKarbules, "mnShowFavorites", QStringLiteral("Show favo&rites"),
                              CtrlWithAny(Qt::Key_R));
    mnEditFavorites =
        AddItem(PopupKarbules, "mnEditFavorites", QStringLiteral("&Edit favorites..."));
    AddSeparator(PopupKarbules, "N3");
    mnResetKarbules = AddItem(PopupKarbules, "mnResetKarbules", QStringLiteral("&Reset karbules"));
}

void TMainMenus::CreateOptionsMenu() {
    PopupOptions = CreatePopup("PopupOptions");
    mnAlwaysOnTop = AddItem(PopupOptions, "mnAlwaysOnTop", QStringLiteral("&Always on top"));
    mnTerminalStyle = AddItem(PopupOptions, "mnTerminalStyle", QStringLiteral("&Terminal style"));
    for (QAction* check : {mnAlwaysOnTop, mnTerminalStyle}) {
        check->setCheckable(true);
        check->setChecked(true);
    }
    AddSeparator(PopupOptions, "N6");
    mnSelectFavoritesFile =
        AddItem(PopupOptions, "mnSelectFavoritesFile", QStringLiteral("Select fa&vorites file..."));
    mnOptions =
        AddItem(PopupOptions, "mnOptions", QStringLiteral("&Options..."), CtrlWithAny(Qt::Key_O));
}

void TMainMenus::CreateHelpMenu() {
    PopupHelp = CreatePopup("PopupHelp");
    mnViewReadme = AddItem(PopupHelp, "mnViewReadme", QStringLiteral("View &Readme..."));
    mnAbout = AddItem(PopupHelp, "mnAbout", QStringLiteral("&About..."));
}

QMenu* TMainMenus::CreatePopup(const char* name) {
    auto* menu = new QMenu(&FWindow);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QAction* TMainMenus::AddItem(QMenu* menu, const char* name, const QString& caption,
                             const QList<QKeySequence>& keys) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    // The bar's menus pop up as context menus do, which some desktops show
    // without keys.
    action->setShortcutVisibleInContextMenu(true);
    if (keys.isEmpty()) return action;
    action->setShortcuts(keys);
    FWindow.addAction(action);
    return action;
}

void TMainMenus::AddSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}
