#pragma once

// The window takes its paths as text, which PathText makes of the core's.
#include "pick/Random.h"
#include "platform/Desktop.h"
#include "session/Session.h"
#include "ui/ByteText.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class TFavoriteCommands;
class TKarbuleArea;
class TKarbuleCommands;
class TKarbuleTimer;
class TTrayCommands;
class TMainBar;
class TMainLook;
class TMainMenus;
class TSearchCommands;
class TTextCommands;

// The main window: the bar with its menus, the text area that shows the
// current karbule and the status line. The window puts its parts together
// and connects each menu item, bar button and key to its command; every
// command runs inside the error guard, so a failure ends that command in
// the error box and the window goes on.
//
// Its parts: TMainBar (the bar), TMainMenus (the menus, their items and
// keys), TKarbuleArea (the text and the status line), TMainLook (flags and
// colours), the session (everything the settings file holds, the options
// while the window runs, what was shown before), and the commands: TKarbuleCommands, TTextCommands,
// TFavoriteCommands and, here, those on the window itself. A key is the shortcut of an action of
// the window; TInactiveWindowKeys runs it where the desktop activates no window.
class TfMain : public QWidget {
    Q_OBJECT

public:
    // Creating the window loads the settings from iniFileName, applies the
    // look and shows the first karbule (or the notice that no files are
    // selected). executablePath is the program itself: the autostart entry
    // starts it, and the read-me and the default favourites lie by it.
    TfMain(karbules::TDesktop& desktop, karbules::TRandom& random, QString iniFileName,
           QString executablePath, QWidget* parent = nullptr);
    ~TfMain() override;

    // Writes the options back and sets or removes the autostart entry. The
    // entry routine calls it once, after the message loop has ended.
    void FormDestroy();

    void setVisible(bool visible) override;

    // What the desktop may ask of a running window (the tray, the session
    // bus, a later start): another karbule, the window shown or hidden.
    void ShowAnotherKarbule();
    void ShowWindow();
    void HideWindow();
    bool WindowShown() const;
    // The shown karbule as plain text.
    QString KarbuleText() const;
    // How ShowWindow brings the window forward; the entry routine hands in
    // the desktop's own way, with its activation token.
    void SetBringToFront(std::function<void()> bringToFront);
    // Ends the program, also where closing the window would keep it in the tray.
    void Quit();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateParts();
    void ConnectCommands();
    // Connects a command to an item or a button; the command runs inside
    // the error guard.
    template <typename TSender, typename TSignal>
    void ConnectGuarded(TSender* sender, TSignal signal, std::function<void()> command) {
        connect(sender, signal, this,
                [this, command = std::move(command)] { RunCommand(command); });
    }
    void ConnectItem(QAction* item, std::function<void()> command);
    void RunCommand(const std::function<void()>& command);

    // Start and end.
    void ReadOptions();
    void FormCreate();
    void FormShow();
    void ShowOptions();
    void ApplyDesktopOptions();
    void OfferStayOnTop();
    void PlaceAsStored();
    void NoteWindowPlace();

    // The commands on the window itself.
    void btnMinimizeClick();
    void btnCloseClick();
    void mnExitClick();
    void mnAlwaysOnTopClick();
    void mnTerminalStyleClick();
    void mnOptionsClick();
    void mnCollectionsClick();
    void mnViewReadmeClick();
    void mnAboutClick();

    karbules::TDesktop& FDesktop;
    karbules::TRandom& FRandom;
    QString FExecutablePath;
    bool FShownOnce = false;
    bool FOptionsRead = false;
    bool FQuitting = false;
    std::function<void()> FBringToFront;
    // Before the parts, which show what it holds.
    karbules::TSession FSession;

    TMainBar* FBar = nullptr;
    std::unique_ptr<TKarbuleArea> FArea;
    std::unique_ptr<TMainMenus> FMenus;
    std::unique_ptr<TMainLook> FLook;
    std::unique_ptr<TKarbuleCommands> FKarbules;
    std::unique_ptr<TTextCommands> FText;
    std::unique_ptr<TFavoriteCommands> FFavorites;
    std::unique_ptr<TSearchCommands> FSearch;
    TKarbuleTimer* FTimer = nullptr;
    TTrayCommands* FTray = nullptr;
};
