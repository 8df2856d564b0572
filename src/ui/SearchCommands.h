#pragma once

#include "platform/Desktop.h"
#include "ui/SearchResults.h"

#include <QObject>

class QWidget;
namespace karbules {
class TSession;
}
class TKarbuleArea;
class TSearchDialog;

// "Search collections...": the search dialog, kept for the window's life,
// and the karbule chosen there shown in the main window as "Show previous
// karbule" shows one: no walk moves, and Backspace then brings back what
// was shown before.
class TSearchCommands : public QObject {
    Q_OBJECT

public:
    TSearchCommands(QWidget& window, karbules::TDesktop& desktop, karbules::TSession& session,
                    TKarbuleArea& area);

    void mnSearchCollectionsClick();

private:
    TSearchDialog* SearchDialog();
    void ShowFound(const TSearchResults::TPlace& place);
    void StandAside();

    QWidget& FWindow;
    karbules::TDesktop& FDesktop;
    karbules::TSession& FSession;
    TKarbuleArea& FArea;
    TSearchDialog* dlgSearch = nullptr;
};
