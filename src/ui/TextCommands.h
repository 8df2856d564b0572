#pragma once

#include "platform/Desktop.h"

#include <QString>

class QWidget;
class TFindDialog;
class TKarbuleArea;
class TMainLook;

// The main window's commands on the text it shows: copy, select all, find,
// search again, and save it to a file.
class TTextCommands {
public:
    TTextCommands(QWidget& window, karbules::TDesktop& desktop, TKarbuleArea& area,
                  TMainLook& look);

    void mnCopyClick();
    void mnSelectAllClick();
    void mnFindClick();
    void mnSearchAgainClick();
    void mnSaveKarbuleClick();

private:
    // The Find dialog is made when first opened, not at the window's start.
    TFindDialog* FindDialog();
    // Selects the next match of the find text after the selection start of
    // the text area, or says "Not found"; never wraps to the top.
    void FindNext();

    QWidget& FWindow;
    karbules::TDesktop& FDesktop;
    TKarbuleArea& FArea;
    TMainLook& FLook;
    QString FSaveFileName;
    TFindDialog* dlgFind = nullptr;
};
