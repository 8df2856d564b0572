#pragma once

#include "platform/Desktop.h"

#include <QString>

class QWidget;
class TKarbuleArea;
class TMainLook;
namespace karbules {
class TSession;
}

// The main window's favourites: the commands that append the karbule shown
// to the favourites file, show it, open it for editing and choose another
// file. The file is the one the session's options name: a relative path is
// taken from the working folder at the moment of use.
class TFavoriteCommands {
public:
    TFavoriteCommands(QWidget& window, karbules::TDesktop& desktop, karbules::TSession& session,
                      TKarbuleArea& area, TMainLook& look);

    void mnAppendKarbuleClick();
    void mnShowFavoritesClick();
    void mnEditFavoritesClick();
    void mnSelectFavoritesFileClick();

private:
    // The favourites file as the window names it to the user and the desktop.
    QString FavoritesFile() const;

    QWidget& FWindow;
    karbules::TDesktop& FDesktop;
    karbules::TSession& FSession;
    TKarbuleArea& FArea;
    TMainLook& FLook;
};
