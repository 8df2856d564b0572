#include "ui/Main.h"

#include "platform/ErrorReport.h"
#include "session/SettingsLocation.h"
#include "ui/AboutEng.h"
#include "ui/AccessibleText.h"
#include "ui/ByteText.h"
#include "ui/CollectionsDialog.h"
#include "ui/Emblem.h"
#include "ui/FavoriteCommands.h"
#include "ui/FormLayout.h"
#include "ui/InactiveWindowKeys.h"
#include "ui/KarbuleArea.h"
#include "ui/KarbuleCommands.h"
#include "ui/MainBar.h"
#include "ui/MainLook.h"
#include "ui/MainMenus.h"
#include "ui/Options.h"
#include "ui/PlatformWording.h"
#include "ui/SearchCommands.h"
#include "ui/ShowTextD3.h"
#include "ui/TextCommands.h"
#include "ui/WindowPlace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

using namespace karbules;

namespace {

constexpr int ClientWidth = 592;
constexpr int ClientHeight = 404;

QString AppTitle() {
    return TfMain::tr("Karbules");
}

QFont DialogFont() {
    // The desktop's sans serif at 8 points stands in for "MS Sans Serif".
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

// A screen reader looks for a frame or window to announce; a plain
// top-level widget would be a "filler".
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("TfMain")) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

TfMain::TfMain(TDesktop& desktop, TRandom& random, QString iniFileName, QString executablePath,
               QWidget* parent)
    : QWidget(parent, Qt::Window), FDesktop(desktop), FRandom(random),
      FExecutablePath(std::move(executablePath)), FUseCases(PathBytes(iniFileName)) {
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(MainWindowAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(AppTitle());
    setFont(DialogFont());
    setWindowIcon(KarbulesIcon());
    setAutoFillBackground(true);
    // The stored form is topmost and decorated until the settings say otherwise.
    setWindowFlags(TMainLook::WantedWindowFlags(true, false));
    setFixedSize(ClientWidth, ClientHeight);
    CreateParts();
    ConnectCommands();
    CentreOnScreen(*this, nullptr);
    // Placed by its client area, not its frame: the window manager then keeps
    // the client area where it is when a style switch adds or drops the frame.
    setGeometry(geometry());
    FormCreate();
}

TfMain::~TfMain() = default;

void TfMain::CreateParts() {
    FBar = new TMainBar(*this, FDesktop);
    FArea = std::make_unique<TKarbuleArea>(*this);
    FMenus = std::make_unique<TMainMenus>(*this);
    FBar->SetMenus(FMenus->PopupFile, FMenus->PopupEdit, FMenus->PopupKarbules,
                   FMenus->PopupOptions, FMenus->PopupHelp);
    FLook = std::make_unique<TMainLook>(*this, *FBar, *FArea, FDesktop, FSettings,
                                        *FMenus->mnAlwaysOnTop, *FMenus->mnTerminalStyle);
    FKarbules = std::make_unique<TKarbuleCommands>(*this, FDesktop, FRandom, FUseCases, *FArea,
                                                   *FLook, FSettings);
    FText = std::make_unique<TTextCommands>(*this, FDesktop, *FArea, *FLook);
    FFavorites = std::make_unique<TFavoriteCommands>(*this, FDesktop, *FArea, *FLook);
    FSearch = std::make_unique<TSearchCommands>(*this, FDesktop, FUseCases, *FArea);
    new TInactiveWindowKeys(*this, FArea->Text());
}

void TfMain::ConnectItem(QAction* item, std::function<void()> command) {
    ConnectGuarded(item, &QAction::triggered, std::move(command));
}

// Items, keys and bar buttons all reach a command the same way: a key is
// the shortcut of its item (TMainMenus) or presses its button (TMainBar).
void TfMain::ConnectCommands() {
    ConnectGuarded(FBar->MinimizeButton(), &QToolButton::clicked, [this] { btnMinimizeClick(); });
    ConnectGuarded(FBar->CloseButton(), &QToolButton::clicked, [this] { btnCloseClick(); });

    TMainMenus& m = *FMenus;
    TKarbuleCommands& karbules = *FKarbules;
    TTextCommands& text = *FText;
    TFavoriteCommands& favorites = *FFavorites;
    ConnectItem(m.mnSaveKarbule, [&text] { text.mnSaveKarbuleClick(); });
    ConnectItem(m.mnCreateIndexes, [&karbules] { karbules.mnCreateIndexesClick(); });
    ConnectItem(m.mnSelectKarbuleFile, [&karbules] { karbules.mnSelectKarbuleFileClick(); });
    ConnectItem(m.mnAddCollections, [&karbules] { karbules.mnAddCollectionsClick(); });
    ConnectItem(m.mnExit, [this] { mnExitClick(); });

    ConnectItem(m.mnCopy, [&text] { text.mnCopyClick(); });
    ConnectItem(m.mnSelectAll, [&text] { text.mnSelectAllClick(); });
    ConnectItem(m.mnFind, [&text] { text.mnFindClick(); });
    ConnectItem(m.mnSearchAgain, [&text] { text.mnSearchAgainClick(); });

    ConnectItem(m.mnShowAnother, [&karbules] { karbules.mnShowAnotherClick(); });
    ConnectItem(m.mnShowPrevious, [&karbules] { karbules.mnShowPreviousClick(); });
    ConnectItem(m.mnSearchCollections, [this] { FSearch->mnSearchCollectionsClick(); });
    ConnectItem(m.mnAppendKarbule, [&favorites] { favorites.mnAppendKarbuleClick(); });
    ConnectItem(m.mnShowFavorites, [&favorites] { favorites.mnShowFavoritesClick(); });
    ConnectItem(m.mnEditFavorites, [&favorites] { favorites.mnEditFavoritesClick(); });
    ConnectItem(m.mnResetKarbules, [&karbules] { karbules.mnResetKarbulesClick(); });
    ConnectItem(m.mnCollections, [this] { mnCollectionsClick(); });

    ConnectItem(m.mnAlwaysOnTop, [this] { mnAlwaysOnTopClick(); });
    ConnectItem(m.mnTerminalStyle, [this] { mnTerminalStyleClick(); });
    ConnectItem(m.mnSelectFavoritesFile, [&favorites] { favorites.mnSelectFavoritesFileClick(); });
    ConnectItem(m.mnOptions, [this] { mnOptionsClick(); });

    ConnectItem(m.mnViewReadme, [this] { mnViewReadmeClick(); });
    ConnectItem(m.mnAbout, [this] { mnAboutClick(); });
}

void TfMain::RunCommand(const std::function<void()>& command) {
    RunGuarded(this, FDesktop, command);
}

// ---------------------------------------------------------------- start and end

void TfMain::FormCreate() {
    FSettings = TSettings();
    RunGuarded(this, FDesktop, [this] { LoadSettings(); });
    OfferStayOnTop();
    PlaceAsStored();
    FLook->SetTerminalStyle(FMenus->mnTerminalStyle->isChecked());
    FLook->ApplyColors();
    // The random source comes seeded from the clock by the entry routine.
    RunGuarded(this, FDesktop, [this] { FKarbules->ShowRandomKarbule(); });
}

void TfMain::LoadSettings() {
    TStoredOptions options;
    options.Favorites = DefaultFavoritesFile(PathBytes(FExecutablePath), FUseCases.FileName());
    options.AlwaysOnTop = FMenus->mnAlwaysOnTop->isChecked();
    options.TerminalStyle = FMenus->mnTerminalStyle->isChecked();
    options.Settings = FSettings;
    options.TextSize = FArea->TextSize();
    std::string warning;
    FUseCases.ReadOptions(options, warning);

    FFavorites->SetFavoritesFile(PathText(options.Favorites));
    FMenus->mnAlwaysOnTop->setChecked(options.AlwaysOnTop);
    FMenus->mnTerminalStyle->setChecked(options.TerminalStyle);
    FSettings = options.Settings;
    FArea->SetTextSize(options.TextSize);
    FStoredPosition = options.WindowPosition;
    if (!warning.empty())
        FDesktop.MessageBox(this, AppTitle(), PathText(warning), TMsgIcon::Information,
                            TMsgButtons::Ok);
}

// Where the desktop keeps no window on top, the item says so instead of
// showing a check mark that nothing honours; the stored choice is kept for
// the next session on a desktop that can.
void TfMain::OfferStayOnTop() {
    if (FDesktop.CanStayOnTop()) return;
    QAction* item = FMenus->mnAlwaysOnTop;
    FStoredAlwaysOnTop = item->isChecked();
    item->setChecked(false);
    item->setEnabled(false);
    // Options says it too, for the keyboard and screen readers.
    item->setToolTip(WrappingToolTip(StayOnTopUnavailableText()));
    item->setStatusTip(StayOnTopUnavailableText());
    FMenus->PopupOptions->setToolTipsVisible(true);
}

// Back where the user left it, if that place can still be seen; centred
// otherwise. Where the desktop places windows itself, a program's wish of a
// place is ignored anyway.
void TfMain::PlaceAsStored() {
    if (!FStoredPosition || !FDesktop.CanPlaceWindows()) return;
    const QRect stored(QPoint(FStoredPosition->Left, FStoredPosition->Top), size());
    if (PlaceIsVisible(stored, FDesktop.ScreenAreas())) setGeometry(stored);
}

void TfMain::setVisible(bool visible) {
    if (visible && !FShownOnce) {
        FShownOnce = true;
        FormShow();
    }
    QWidget::setVisible(visible);
}

void TfMain::FormShow() {
    // Applied before the window first maps, so it appears in its layer at once.
    FLook->SetStayOnTop(FMenus->mnAlwaysOnTop->isChecked());
}

TStoredOptions TfMain::CurrentOptions() const {
    const QAction* alwaysOnTop = FMenus->mnAlwaysOnTop;
    TStoredOptions options;
    options.Favorites = PathBytes(FFavorites->FavoritesFile());
    options.AlwaysOnTop = alwaysOnTop->isEnabled() ? alwaysOnTop->isChecked() : FStoredAlwaysOnTop;
    options.TerminalStyle = FMenus->mnTerminalStyle->isChecked();
    options.Settings = FSettings;
    options.TextSize = FArea->TextSize();
    // The client area's corner, as the window is placed at start; where the
    // desktop places windows, the stored keys stay as they are.
    if (FDesktop.CanPlaceWindows())
        options.WindowPosition = karbules::TWindowPosition{geometry().x(), geometry().y()};
    return options;
}

void TfMain::FormDestroy() {
    RunGuarded(this, FDesktop, [this] { FUseCases.StorePending(); });
    const bool saved =
        RunGuarded(this, FDesktop, [this] { FUseCases.WriteOptions(CurrentOptions()); });
    // A failed settings write skips the autostart entry as well.
    if (!saved) return;
    try {
        if (FSettings.StartWithWindows)
            FDesktop.WriteAutostart(FExecutablePath, FSettings.NotifyAtLogin);
        else
            FDesktop.RemoveAutostart();
        return;
    } catch (...) {
        // Any failure of the entry gets the one box below.
    }
    RunGuarded(this, FDesktop, [this] {
        FDesktop.MessageBox(this, tr("Error"), wording::AutostartErrorText(), TMsgIcon::Error,
                            TMsgButtons::Ok);
    });
}

// ---------------------------------------------------------------- the window's commands

void TfMain::btnMinimizeClick() {
    showMinimized();
}

void TfMain::btnCloseClick() {
    close();
}

void TfMain::mnExitClick() {
    close();
}

void TfMain::mnAlwaysOnTopClick() {
    FLook->SetStayOnTop(FMenus->mnAlwaysOnTop->isChecked());
}

void TfMain::mnTerminalStyleClick() {
    // The menu has flipped the check mark already.
    FLook->SetTerminalStyle(FMenus->mnTerminalStyle->isChecked());
}

void TfMain::mnOptionsClick() {
    try {
        EditOptions(this, FDesktop, FSettings);
    } catch (...) {
        // Failed as well: the colours as they now stand, then the error box.
        FLook->ApplyColors();
        throw;
    }
    // Confirmed or not, the colours as they now stand.
    FLook->ApplyColors();
}

void TfMain::mnCollectionsClick() {
    ShowCollections(this, FDesktop, FUseCases, FSettings.Pondered, FLook.get());
}

void TfMain::mnViewReadmeClick() {
    // The viewer opens at the karbule's text size, and a change made there
    // holds here as well.
    int textSize = FArea->TextSize();
    ShowTextFile(this, FDesktop, tr("Readme"), PathText(ReadmeFilePath(PathBytes(FExecutablePath))),
                 &textSize);
    FArea->SetTextSize(textSize);
}

void TfMain::mnAboutClick() {
    ShowAboutBox(this, FDesktop);
}
