#include "FavoriteCommands.h"

#include "ByteText.h"
#include "Favorites.h"
#include "FileFilters.h"
#include "KarbuleArea.h"
#include "StringList.h"
#include "TopmostPause.h"
#include "UsualFunctions.h"

#include <QWidget>

using namespace karbules;

namespace {

const QString SelectFavoritesTitle = QStringLiteral("Select favorites file");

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
    FArea.ShowLines(DecodeLines(LoadStringList(file)));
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
    request.Title = SelectFavoritesTitle;
    request.Filter = TextFilesFilter;
    request.FileName = FFavoritesFile;
    const auto files = FDesktop.OpenFiles(&FWindow, request);
    if (!files || files->isEmpty()) return;
    // Of several marked files only the first counts.
    FFavoritesFile = files->first();
}
