#pragma once

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>

class QAction;
class QMenu;
class QString;
class QWidget;

// The main window's five menus and their items. An item with a key carries
// it as its shortcut: the window holds the item too, so the key runs it
// while the menu is closed, and the menu shows the key beside the caption.
// The members are the items themselves, named as the tests and scripts find
// them (by object name).
class TMainMenus {
    Q_DECLARE_TR_FUNCTIONS(TMainMenus)

public:
    explicit TMainMenus(QWidget& window);

    QMenu* PopupFile = nullptr;
    QAction* mnSaveKarbule = nullptr;
    QAction* mnCreateIndexes = nullptr;
    QAction* mnSelectKarbuleFile = nullptr;
    QAction* mnAddCollections = nullptr;
    QAction* mnExit = nullptr;

    QMenu* PopupEdit = nullptr;
    QAction* mnCopy = nullptr;
    QAction* mnSelectAll = nullptr;
    QAction* mnFind = nullptr;
    QAction* mnSearchAgain = nullptr;

    QMenu* PopupKarbules = nullptr;
    QAction* mnShowAnother = nullptr;
    QAction* mnShowPrevious = nullptr;
    QAction* mnSearchCollections = nullptr;
    QAction* mnAppendKarbule = nullptr;
    QAction* mnShowFavorites = nullptr;
    QAction* mnEditFavorites = nullptr;
    QAction* mnResetKarbules = nullptr;
    QAction* mnCollections = nullptr;

    QMenu* PopupOptions = nullptr;
    QAction* mnAlwaysOnTop = nullptr;
    QAction* mnTerminalStyle = nullptr;
    QAction* mnSelectFavoritesFile = nullptr;
    QAction* mnOptions = nullptr;

    QMenu* PopupHelp = nullptr;
    QAction* mnViewReadme = nullptr;
    QAction* mnAbout = nullptr;

private:
    void CreateFileMenu();
    void CreateEditMenu();
    void CreateKarbulesMenu();
    void CreateOptionsMenu();
    void CreateHelpMenu();
    void NamePopups();
    QMenu* CreatePopup(const char* name);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     const QList<QKeySequence>& keys = {});
    void AddSeparator(QMenu* menu, const char* name);

    QWidget& FWindow;
};
