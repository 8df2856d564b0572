#pragma once

#include "platform/Desktop.h"

#include <QString>

class QWidget;
class TKarbuleArea;
class TMainLook;

// The main window's favourites: the file they are kept in, and the
// commands that append the karbule shown to it, show it, open it for
// editing and choose another file.
class TFavoriteCommands {
public:
    TFavoriteCommands(QWidget& window, karbules::TDesktop& desktop, TKarbuleArea& area,
                      TMainLook& look);

    // As the settings hold it: a relative path is taken from the working
    // folder at the moment of use.
    const QString& FavoritesFile() const { return FFavoritesFile; }
    void SetFavoritesFile(const QString& file) { FFavoritesFile = file; }

    void mnAppendKarbuleClick();
    void mnShowFavoritesClick();
    void mnEditFavoritesClick();
    void mnSelectFavoritesFileClick();

private:
    QWidget& FWindow;
    karbules::TDesktop& FDesktop;
    TKarbuleArea& FArea;
    TMainLook& FLook;
    QString FFavoritesFile;
};
