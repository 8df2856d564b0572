#pragma once

#include "platform/Desktop.h"

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TKarbuleArea;
class TMainMenus;

// The program's icon in the tray: the karbule as its tooltip, a menu with
// the few commands one wants without the window (another karbule, copy it,
// show or hide the window, Options, Quit), and a click that shows or hides
// the window. Where the desktop has no tray, nothing is shown.
class TTrayCommands : public QObject {
    Q_OBJECT

public:
    struct THooks {
        std::function<void()> ShowWindow;
        std::function<void()> HideWindow;
        std::function<void()> Quit;
    };

    TTrayCommands(QWidget& window, karbules::TDesktop& desktop, TKarbuleArea& area,
                  TMainMenus& menus, THooks hooks);
    ~TTrayCommands() override;

    // Shows or hides the icon as the option says, where there is a tray.
    void SetShown(bool shown);
    bool Shown() const;

    QMenu* PopupTray = nullptr;
    QAction* mnTrayShowAnother = nullptr;
    QAction* mnTrayCopy = nullptr;
    QAction* mnTrayShowWindow = nullptr;
    QAction* mnTrayOptions = nullptr;
    QAction* mnTrayQuit = nullptr;

private:
    QAction* AddItem(const char* name, const QString& caption);
    void UpdateToolTip();
    void UpdateShowItem();
    void mnTrayCopyClick();
    void mnTrayShowWindowClick();

    QWidget& FWindow;
    karbules::TDesktop& FDesktop;
    TKarbuleArea& FArea;
    THooks FHooks;
};
