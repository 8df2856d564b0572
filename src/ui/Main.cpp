#include "ui/Main.h"

#include "platform/ErrorReport.h"
#include "session/SettingsLocation.h"
#include "ui/About.h"
#include "ui/AccessibleText.h"
#include "ui/ByteText.h"
#include "ui/CollectionsDialog.h"
#include "ui/Emblem.h"
#include "ui/FavoriteCommands.h"
#include "ui/FormLayout.h"
#include "ui/InactiveWindowKeys.h"
#include "ui/KarbuleArea.h"
#include "ui/KarbuleCommands.h"
#include "ui/KarbuleTimer.h"
#include "ui/MainBar.h"
#include "ui/MainLook.h"
#include "ui/MainMenus.h"
#include "ui/Options.h"
#include "ui/PlatformWording.h"
#include "ui/SearchCommands.h"
#include "ui/ShowText.h"
#include "ui/TextCommands.h"
#include "ui/TrayCommands.h"
#include "ui/WindowPlace.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <exception>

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
      FExecutablePath(std::move(executablePath)), FSession(PathBytes(iniFileName)) {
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
    // The parts show the options the session holds, so these come first.
    FOptionsRead = RunGuarded(this, FDesktop, [this] { ReadOptions(); });
    CreateParts();
    ConnectCommands();
    CentreOnScreen(*this, nullptr);
    // Placed by its client area, not its frame: the window manager then keeps
    // the client area where it is when a style switch adds or drops the frame.
    setGeometry(geometry());
    FormCreate();
}

// The tray and the clock refer to the parts, which go before Qt deletes the
// window's children: they go first.
TfMain::~TfMain() {
    delete FTray;
    delete FTimer;
}

void TfMain::CreateParts() {
    FBar = new TMainBar(*this, FDesktop);
    FArea = std::make_unique<TKarbuleArea>(*this, FSession.Options().TextSize);
    FMenus = std::make_unique<TMainMenus>(*this);
    FBar->SetMenus(FMenus->PopupFile, FMenus->PopupEdit, FMenus->PopupKarbules,
                   FMenus->PopupOptions, FMenus->PopupHelp);
    FLook = std::make_unique<TMainLook>(*this, *FBar, *FArea, FDesktop, FSession.Options());
    FKarbules =
        std::make_unique<TKarbuleCommands>(*this, FDesktop, FRandom, FSession, *FArea, *FLook);
    FText = std::make_unique<TTextCommands>(*this, FDesktop, *FArea, *FLook);
    FFavorites = std::make_unique<TFavoriteCommands>(*this, FDesktop, FSession, *FArea, *FLook);
    FSearch = std::make_unique<TSearchCommands>(*this, FDesktop, FSession, *FArea);
    FTimer = new TKarbuleTimer(*this, FDesktop, *FKarbules);
    FTray =
        new TTrayCommands(*this, FDesktop, *FArea, *FMenus,
                          {[this] { ShowWindow(); }, [this] { HideWindow(); }, [this] { Quit(); }});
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

// The options the window runs with, held by its session from here to its
// end: the defaults, then the settings file over them. Whatever fails, the
// session holds them, so that the parts show the defaults at least.
void TfMain::ReadOptions() {
    TStoredOptions options;
    std::exception_ptr failure;
    try {
        options.Favorites = DefaultFavoritesFile(PathBytes(FExecutablePath), FSession.FileName());
    } catch (...) {
        failure = std::current_exception();
    }
    FSession.ReadOptions(options);
    if (failure) std::rethrow_exception(failure);
}

void TfMain::FormCreate() {
    RunGuarded(this, FDesktop, [this] { ShowOptions(); });
    OfferStayOnTop();
    PlaceAsStored();
    FLook->SetTerminalStyle(FSession.Options().TerminalStyle);
    ApplyDesktopOptions();
    // The random source comes seeded from the clock by the entry routine.
    RunGuarded(this, FDesktop, [this] { FKarbules->ShowRandomKarbule(); });
}

// The check marks and the text size as the options say, and the warning of
// a selection too long to use.
void TfMain::ShowOptions() {
    const TStoredOptions& options = FSession.Options();
    FMenus->mnAlwaysOnTop->setChecked(options.AlwaysOnTop);
    FMenus->mnTerminalStyle->setChecked(options.TerminalStyle);
    FArea->SetTextSize(options.TextSize);
    if (!FOptionsRead) return;
    const std::string& warning = FSession.SelectionWarning();
    if (!warning.empty())
        FDesktop.MessageBox(this, AppTitle(), PathText(warning), TMsgIcon::Information,
                            TMsgButtons::Ok);
}

// The options that reach beyond the window: the font, the desktop's light or
// dark, the clock and the tray. At their defaults they change nothing.
void TfMain::ApplyDesktopOptions() {
    const TSettings& settings = FSession.Options().Settings;
    FArea->SetFontName(QString::fromStdString(settings.FontName));
    FLook->FollowColorScheme();
    FTimer->SetInterval(settings.ShowAnotherEvery);
    FTray->SetShown(settings.TrayIcon);
    // With the icon, closing the window leaves the program to the tray, and
    // the dialogs closing while the window is hidden must not end it.
    QApplication::setQuitOnLastWindowClosed(!FTray->Shown());
}

// Where the desktop keeps no window on top, the item says so instead of
// showing a check mark that nothing honours; the option stays as stored for
// the next session on a desktop that can.
void TfMain::OfferStayOnTop() {
    if (FDesktop.CanStayOnTop()) return;
    QAction* item = FMenus->mnAlwaysOnTop;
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
    const std::optional<TWindowPosition>& place = FSession.Options().WindowPosition;
    if (!place || !FDesktop.CanPlaceWindows()) return;
    const QRect stored(QPoint(place->Left, place->Top), size());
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
    FLook->SetStayOnTop(FLook->WantsTopmost());
}

// The client area's corner, as the window is placed at start; where the
// desktop places windows, the stored keys stay as they are.
void TfMain::NoteWindowPlace() {
    if (FDesktop.CanPlaceWindows())
        FSession.Options().WindowPosition = TWindowPosition{geometry().x(), geometry().y()};
}

// The options reach the settings file here, at the end, and not before.
void TfMain::FormDestroy() {
    RunGuarded(this, FDesktop, [this] { FSession.StorePending(); });
    const bool saved = RunGuarded(this, FDesktop, [this] {
        NoteWindowPlace();
        FSession.WriteOptions();
    });
    // A failed settings write skips the autostart entry as well.
    if (!saved) return;
    const TSettings& settings = FSession.Options().Settings;
    try {
        if (settings.StartWithWindows)
            FDesktop.WriteAutostart(FExecutablePath, settings.NotifyAtLogin);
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

void TfMain::closeEvent(QCloseEvent* event) {
    const TSettings& settings = FSession.Options().Settings;
    if (!FQuitting && settings.KeepRunningInTray && FTray->Shown()) {
        event->ignore();
        HideWindow();
        return;
    }
    QWidget::closeEvent(event);
    // The loop would not end by itself while the tray icon is there.
    if (!QApplication::quitOnLastWindowClosed()) QCoreApplication::quit();
}

void TfMain::Quit() {
    FQuitting = true;
    close();
}

void TfMain::ShowAnotherKarbule() {
    RunCommand([this] { FKarbules->mnShowAnotherClick(); });
}

void TfMain::ShowWindow() {
    if (FBringToFront) {
        FBringToFront();
        return;
    }
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void TfMain::HideWindow() {
    hide();
}

bool TfMain::WindowShown() const {
    return isVisible() && !isMinimized();
}

QString TfMain::KarbuleText() const {
    return FArea->Text().toPlainText();
}

void TfMain::SetBringToFront(std::function<void()> bringToFront) {
    FBringToFront = std::move(bringToFront);
}

void TfMain::btnMinimizeClick() {
    showMinimized();
}

void TfMain::btnCloseClick() {
    close();
}

void TfMain::mnExitClick() {
    Quit();
}

// The menu has flipped the check mark already; the option follows it.
void TfMain::mnAlwaysOnTopClick() {
    FSession.Options().AlwaysOnTop = FMenus->mnAlwaysOnTop->isChecked();
    FLook->SetStayOnTop(FLook->WantsTopmost());
}

void TfMain::mnTerminalStyleClick() {
    FSession.Options().TerminalStyle = FMenus->mnTerminalStyle->isChecked();
    FLook->SetTerminalStyle(FSession.Options().TerminalStyle);
}

void TfMain::mnOptionsClick() {
    try {
        EditOptions(this, FDesktop, FSession.Options().Settings);
    } catch (...) {
        // Failed as well: the colours as they now stand, then the error box.
        ApplyDesktopOptions();
        throw;
    }
    // Confirmed or not, the colours as they now stand.
    ApplyDesktopOptions();
}

void TfMain::mnCollectionsClick() {
    ShowCollections(this, FDesktop, FSession, FLook.get());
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
