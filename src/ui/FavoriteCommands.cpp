#include "ui/FavoriteCommands.h"

#include "format/StringList.h"
#include "session/Favorites.h"
#include "session/Session.h"
#include "text/UsualFunctions.h"
#include "ui/ByteText.h"
#include "ui/FileFilters.h"
#include "ui/KarbuleArea.h"
#include "ui/StatusTexts.h"
#include "ui/TopmostPause.h"

#include <QCoreApplication>
#include <QWidget>

using namespace karbules;

namespace {

QString SelectFavoritesTitle() {
    return QCoreApplication::translate("TfMain", "Select favorites file");
}

} // namespace

TFavoriteCommands::TFavoriteCommands(QWidget& window, TDesktop& desktop, TSession& session,
                                     TKarbuleArea& area, TMainLook& look)
    : FWindow(window), FDesktop(desktop), FSession(session), FArea(area), FLook(look) {}

QString TFavoriteCommands::FavoritesFile() const {
    return PathText(FSession.Options().Favorites);
}

void TFavoriteCommands::mnAppendKarbuleClick() {
    const std::string& file = FSession.Options().Favorites;
    AppendToFavorites(file, FArea.LaidOutLines());
    FArea.SetStatus(AppendedToFavoritesText(PathText(file)));
}

void TFavoriteCommands::mnShowFavoritesClick() {
    const std::string file = FSession.Options().Favorites;
    FSession.RestateShown(FArea.LaidOutLines());
    FSession.RecordShown({});
    FArea.ShowLines({});
    // A file that cannot be read leaves the text area empty; the former
    // text is one "Show previous karbule" away.
    TFavoritesView view = ReadFavorites(file);
    // Of a very large file only the latest entries fit; the note says so.
    if (view.LeftOutBytes > 0)
        view.Lines.insert(view.Lines.begin(),
                          {FavoritesLeftOutText(view.FileBytes - view.LeftOutBytes, view.FileBytes)
                               .toUtf8()
                               .toStdString(),
                           ""});
    FSession.RestateShown(view.Lines);
    FArea.ShowLines(view.Lines);
    FArea.SetStatus(ShowingFavoritesText(PathText(file)));
}

void TFavoriteCommands::mnEditFavoritesClick() {
    // The outcome is not examined: a failed start reports nothing.
    if (HasTxtExtension(FSession.Options().Favorites))
        FDesktop.OpenUrl(FavoritesFile());
    else
        FDesktop.StartTextEditor(FavoritesFile());
    FWindow.showMinimized();
}

void TFavoriteCommands::mnSelectFavoritesFileClick() {
    const TTopmostPause topmost(FLook);
    TOpenDialogRequest request;
    request.Title = SelectFavoritesTitle();
    request.Filter = TextFilesFilter();
    request.FileName = FavoritesFile();
    const auto files = FDesktop.OpenFiles(&FWindow, request);
    if (!files || files->isEmpty()) return;
    // Of several marked files only the first counts.
    FSession.Options().Favorites = PathBytes(files->first());
}
