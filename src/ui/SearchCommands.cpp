#include "ui/SearchCommands.h"

#include "platform/ErrorReport.h"
#include "session/Session.h"
#include "ui/ByteText.h"
#include "ui/KarbuleArea.h"
#include "ui/SearchDialog.h"
#include "ui/WindowPlace.h"

#include <QWidget>

using namespace karbules;

TSearchCommands::TSearchCommands(QWidget& window, TDesktop& desktop, TSession& session,
                                 TKarbuleArea& area)
    : FWindow(window), FDesktop(desktop), FSession(session), FArea(area) {}

TSearchDialog* TSearchCommands::SearchDialog() {
    if (!dlgSearch) {
        // Owned by the main window, so it stands above it in either look.
        dlgSearch = new TSearchDialog(&FWindow, [this] { return FSession.KarbuleFiles(); });
        connect(dlgSearch, &TSearchDialog::ShowKarbule, this,
                [this](const TSearchResults::TPlace& place) {
                    RunGuarded(&FWindow, FDesktop, [&] { ShowFound(place); });
                });
    }
    return dlgSearch;
}

void TSearchCommands::mnSearchCollectionsClick() {
    const bool first = !dlgSearch;
    SearchDialog();
    if (first) StandAside();
    dlgSearch->show();
    dlgSearch->raise();
    dlgSearch->activateWindow();
}

void TSearchCommands::ShowFound(const TSearchResults::TPlace& place) {
    TStringList lines = ReadFoundKarbule(place.KarbuleFile, place.Identity, place.Offset);
    FSession.RestateShown(FArea.LaidOutLines());
    FSession.RecordShown(lines);
    FArea.ShowNew(lines, place.KarbuleFile);
    // Moved over the window meanwhile, the dialog would hide what it shows.
    if (dlgSearch->frameGeometry().intersects(FWindow.frameGeometry())) StandAside();
}

// Where the desktop places windows itself, it decides this as well.
void TSearchCommands::StandAside() {
    if (!FDesktop.CanPlaceWindows()) return;
    dlgSearch->move(PlaceBeside(FWindow.frameGeometry(), dlgSearch->frameGeometry().size(),
                                FDesktop.ScreenAreas()));
}
