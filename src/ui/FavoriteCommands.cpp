#include "ui/FavoriteCommands.h"

#include "format/StringList.h"
#include "session/Favorites.h"
#include "text/UsualFunctions.h"
#include "ui/ByteText.h"
#include "ui/FileFilters.h"
#include "ui/KarbuleArea.h"
#include "ui/TopmostPause.h"

#include <QCoreApplication>
#include <QWidget>

using namespace karbules;

namespace {

QString SelectFavoritesTitle() {
    return QCoreApplication::translate("TfMain", "Select favorites file");
}

} // namespace

TFavoriteCommands::TFavoriteCommands(QWidget& window, TDesktop& desktop, TKarbuleArea& area,
                                     TMainLook& look)
    : FWindow(window), FDesktop(desktop), FArea(area), FLook(look) {}

void TFavoriteCommands::mnAppendKarbuleClick() {
    const std::string file = PathBytes(FFavoritesFile);
    AppendToFavorites(file, EncodeLines(FArea.ShownLines()));
    FArea.SetStatus(PathText(AppendedToFavoritesText(file)));
}

void TFavoriteCommands::mnShowFavoritesClick() {
    const std::string file = PathBytes(FFavoritesFile);
    FArea.ClearForNew();
    // A file that cannot be read leaves the text area empty; the former
    // text is one "Show previous karbule" away.
    TFavoritesView view = ReadFavorites(file);
    // Of a very large file only the latest entries fit; the note says so.
    if (view.LeftOutBytes > 0)
        view.Lines.insert(view.Lines.begin(), {FavoritesLeftOutText(view), ""});
    FArea.ShowLines(DecodeLines(view.Lines));
    FArea.SetStatus(PathText(ShowingFavoritesText(file)));
}

void TFavoriteCommands::mnEditFavoritesClick() {
    // The outcome is not examined: a failed start reports nothing.
    if (HasTxtExtension(PathBytes(FFavoritesFile)))
        FDesktop.OpenUrl(FFavoritesFile);
    else
        FDesktop.StartTextEditor(FFavoritesFile);
    FWindow.showMinimized();
}

void TFavoriteCommands::mnSelectFavoritesFileClick() {
    const TTopmostPause topmost(FLook);
    TOpenDialogRequest request;
    request.Title = SelectFavoritesTitle();
    request.Filter = TextFilesFilter();
    request.FileName = FFavoritesFile;
    const auto files = FDesktop.OpenFiles(&FWindow, request);
    if (!files || files->isEmpty()) return;
    // Of several marked files only the first counts.
    FFavoritesFile = files->first();
}
