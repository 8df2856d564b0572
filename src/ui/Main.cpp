#include "Main.h"

#include "AboutEng.h"
#include "AtomicFile.h"
#include "Collections.h"
#include "ColorConvert.h"
#include "Emblem.h"
#include "ErrorReport.h"
#include "Favorites.h"
#include "FindDialog.h"
#include "FormLayout.h"
#include "IndexFile.h"
#include "KeyTable.h"
#include "Options.h"
#include "Picking.h"
#include "PlatformWording.h"
#include "SettingsLocation.h"
#include "ShowTextD3.h"
#include "StaleIndex.h"
#include "TextAreaLines.h"
#include "TextZoom.h"
#include "TitleButton.h"
#include "UsualFunctions.h"
#include "WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace karbules;

namespace {

constexpr int ClientWidth = 592;
// How long the first pick's progress waits for the window's first paint.
constexpr int PendingProgressWait = 1000;
constexpr int ClientHeight = 404;
constexpr int BarItemTop = 2;
constexpr int BarItemHeight = 18;

const QString AppTitle = QStringLiteral("Karbules");
const QString SelectFilesTitle = QStringLiteral("Select files");
const QString KarbuleFilesFilter = QStringLiteral("Karbule files (*.*)|*.*");
const QString IndexFilesFilter =
    QStringLiteral("Karbule index files (*.ndx)|*.ndx|All files (*.*)|*.*");
const QString TextFilesFilter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*");
const QString SelectFavoritesTitle = QStringLiteral("Select favorites file");
const QString NotFoundCaption = QStringLiteral("Not found");

QFont DialogFont() {
    // The desktop's sans serif at 8 points stands in for "MS Sans Serif".
    QFont font = QApplication::font();
    font.setPointSize(8);
    return font;
}

QFont TextAreaFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    return font;
}

void SetRoleColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    palette.setColor(QPalette::Disabled, role, color);
    widget->setPalette(palette);
}

// What a screen reader says for a control.
void SetAccessible(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

QWidget* CreatePanel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(geometry);
    panel->setAutoFillBackground(true);
    return panel;
}

// Repainting of a widget suspended for the life of a scope.
class TUpdatesPause {
public:
    explicit TUpdatesPause(QWidget* widget)
        : FWidget(widget), FWasEnabled(widget->updatesEnabled()) {
        FWidget->setUpdatesEnabled(false);
    }
    ~TUpdatesPause() { FWidget->setUpdatesEnabled(FWasEnabled); }
    TUpdatesPause(const TUpdatesPause&) = delete;
    TUpdatesPause& operator=(const TUpdatesPause&) = delete;

private:
    QWidget* FWidget;
    bool FWasEnabled;
};

} // namespace

TCaretPosition GetCaretLineCol(const QPlainTextEdit& memo) {
    const int start = CrLfOffset(memo, memo.textCursor().selectionStart());
    return CaretLineCol(DisplayedTextLines(memo), start);
}

// Takes the window out of the topmost layer while a file dialog is open and
// puts it back however the command ends, each time as the check mark says.
class TfMain::TFileDialogTopmost {
public:
    explicit TFileDialogTopmost(TfMain& window) : FWindow(window) {
        if (FWindow.mnAlwaysOnTop->isChecked()) FWindow.SetStayOnTop(false);
    }
    ~TFileDialogTopmost() {
        if (FWindow.mnAlwaysOnTop->isChecked()) FWindow.SetStayOnTop(true);
    }
    TFileDialogTopmost(const TFileDialogTopmost&) = delete;
    TFileDialogTopmost& operator=(const TFileDialogTopmost&) = delete;

private:
    TfMain& FWindow;
};

TfMain::TfMain(TDesktop& desktop, TRandom& random, QString iniFileName, QWidget* parent)
    : QWidget(parent, Qt::Window), FDesktop(desktop), FRandom(random),
      FIniFileName(std::move(iniFileName)),
      FExecutablePath(QCoreApplication::applicationFilePath()) {
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(AppTitle);
    setFont(DialogFont());
    setWindowIcon(KarbulesIcon());
    setAutoFillBackground(true);
    // The stored form is topmost and decorated until the settings say otherwise.
    setWindowFlags(WantedWindowFlags(true, false));
    setFixedSize(ClientWidth, ClientHeight);
    CreateControls();
    CentreOnScreen(*this, nullptr);
    // Placed by its client area, not its frame: the window manager then keeps
    // the client area where it is when a style switch adds or drops the frame.
    setGeometry(geometry());
    FormCreate();
}

TfMain::~TfMain() = default;

// ---------------------------------------------------------------- layout

void TfMain::CreateControls() {
    CreateBar();

    pnlBack = CreatePanel(this, "pnlBack", QRect(1, 24, 590, 356));
    mmKarbule = new QPlainTextEdit(pnlBack);
    mmKarbule->setObjectName(QStringLiteral("mmKarbule"));
    mmKarbule->setGeometry(9, 2, 580, 352);
    mmKarbule->setFrameShape(QFrame::NoFrame);
    mmKarbule->setReadOnly(true);
    mmKarbule->setFont(TextAreaFont());
    mmKarbule->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmKarbule->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    mmKarbule->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmKarbule->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read-only text still shows a caret and takes keyboard selection.
    mmKarbule->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    connect(mmKarbule, &QPlainTextEdit::textChanged, this, &TfMain::mmKarbuleChange);
    mmKarbule->installEventFilter(this);
    mmKarbule->viewport()->installEventFilter(this);
    // Installed after the window's own filters, so it sees its keys first.
    FTextZoom = new TTextZoom(mmKarbule, DefaultTextSize);
    setFocusProxy(mmKarbule);

    pnlStatus = CreatePanel(this, "pnlStatus", QRect(1, 381, 590, 22));
    lblStatus = new QLabel(pnlStatus);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->move(5, 5);
    // Empty until a command reports, also when the first pick fails.
    SetStatus(QString());

    DescribeControls();
    CreateMenus();
    installEventFilter(this);
}

void TfMain::DescribeControls() {
    SetAccessible(ToolBar, QStringLiteral("Menu bar"),
                  QStringLiteral("The program's menus; drag its empty part to move the window"));
    SetAccessible(imgIcon, QStringLiteral("Karbules emblem"),
                  QStringLiteral("A double-click closes the window"));
    SetAccessible(btnFile, QStringLiteral("File"),
                  QStringLiteral("Save the karbule, create indexes, select karbule files, exit"));
    SetAccessible(btnEdit, QStringLiteral("Edit"),
                  QStringLiteral("Copy, select all, find and search again"));
    SetAccessible(btnKarbules, QStringLiteral("Karbules"),
                  QStringLiteral("Show another or the previous karbule, and the favorites"));
    SetAccessible(btnOptions, QStringLiteral("Options"),
                  QStringLiteral("Always on top, terminal style, favorites file and options"));
    SetAccessible(btnHelp, QStringLiteral("Help"), QStringLiteral("The read-me file and About"));
    SetAccessible(btnBigSeparator, QStringLiteral("Move the window"),
                  QStringLiteral("Drag with the mouse to move the window"));
    SetAccessible(btnMinimize, QStringLiteral("Minimize"),
                  QStringLiteral("Minimizes the window (Esc)"));
    SetAccessible(btnClose, QStringLiteral("Close"), QStringLiteral("Closes Karbules"));
    SetAccessible(mmKarbule, QStringLiteral("Karbule"),
                  QStringLiteral("The karbule shown, or the favorites; read-only"));
    SetAccessible(pnlStatus, QStringLiteral("Status bar"),
                  QStringLiteral("The outcome of the last command"));
    // The status label is named by its text, as labels are.
    lblStatus->setAccessibleDescription(QStringLiteral("The outcome of the last command"));
}

void TfMain::CreateBar() {
    ToolBar = CreatePanel(this, "ToolBar", QRect(1, 1, 590, 22));

    imgIcon = new QLabel(ToolBar);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setAlignment(Qt::AlignCenter);
    imgIcon->setPixmap(KarbulesEmblem(16, devicePixelRatioF()));
    imgIcon->resize(20, BarItemHeight);
    imgIcon->installEventFilter(this);

    btnFile = CreateMenuButton("btnFile", QStringLiteral("&File"), 0, 31);
    btnEdit = CreateMenuButton("btnEdit", QStringLiteral("&Edit"), 1, 31);
    btnKarbules = CreateMenuButton("btnKarbules", QStringLiteral("Ka&rbules"), 2, 54);
    btnOptions = CreateMenuButton("btnOptions", QStringLiteral("&Options"), 3, 50);
    btnHelp = CreateMenuButton("btnHelp", QStringLiteral("&Help"), 4, 35);

    btnBigSeparator = new QWidget(ToolBar);
    btnBigSeparator->setObjectName(QStringLiteral("btnBigSeparator"));
    btnBigSeparator->resize(331, BarItemHeight);
    btnBigSeparator->setCursor(Qt::SizeAllCursor);
    btnBigSeparator->installEventFilter(this);

    btnMinimize = new TTitleButton(TTitleButton::TGlyph::Minimize, ToolBar);
    btnMinimize->setObjectName(QStringLiteral("btnMinimize"));
    btnMinimize->setToolTip(QStringLiteral("Minimize (Esc)"));
    btnMinimize->resize(18, BarItemHeight);
    connect(btnMinimize, &QToolButton::clicked, this, &TfMain::btnMinimizeClick);

    btnClose = new TTitleButton(TTitleButton::TGlyph::Close, ToolBar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(QStringLiteral("Close"));
    btnClose->resize(18, BarItemHeight);
    connect(btnClose, &QToolButton::clicked, this, &TfMain::btnCloseClick);

    LayoutBar();
}

QToolButton* TfMain::CreateMenuButton(const char* name, const QString& caption, int tag,
                                      int width) {
    auto* button = new QToolButton(ToolBar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    // Alt plus the letter is handled with the key table, not as a shortcut.
    button->setShortcut(QKeySequence());
    button->setProperty("Tag", tag);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(width, BarItemHeight);
    connect(button, &QToolButton::clicked, this, [this, button] { btnMenuClick(button); });
    return button;
}

// The bar's items stand in one row in their order; a hidden item takes no room.
void TfMain::LayoutBar() {
    const QList<QWidget*> items{imgIcon, btnFile,         btnEdit,     btnKarbules, btnOptions,
                                btnHelp, btnBigSeparator, btnMinimize, btnClose};
    int left = 0;
    for (QWidget* item : items) {
        if (item->isHidden()) continue;
        item->move(left, BarItemTop);
        left += item->width();
    }
}

QMenu* TfMain::CreatePopup(const char* name) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QAction* TfMain::AddItem(QMenu* menu, const char* name, const QString& caption,
                         void (TfMain::*handler)()) {
    // The text after the tab is shown as the shortcut; no key is bound to
    // it, the key table is what acts on keys.
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TfMain::AddSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void TfMain::CreateMenus() {
    PopupFile = CreatePopup("PopupFile");
    AddItem(PopupFile, "mnSaveKarbule", QStringLiteral("Save &karbule...\tCtrl+S"),
            &TfMain::mnSaveKarbuleClick);
    AddSeparator(PopupFile, "N1");
    AddItem(PopupFile, "mnCreateIndexes", QStringLiteral("&Create indexes..."),
            &TfMain::mnCreateIndexesClick);
    AddItem(PopupFile, "mnSelectKarbuleFile", QStringLiteral("&Select karbule files..."),
            &TfMain::mnSelectKarbuleFileClick);
    AddItem(PopupFile, "mnAddCollections", QStringLiteral("&Add collections..."),
            &TfMain::mnAddCollectionsClick);
    AddSeparator(PopupFile, "N2");
    AddItem(PopupFile, "mnExit", QStringLiteral("E&xit\tQ"), &TfMain::mnExitClick);

    PopupEdit = CreatePopup("PopupEdit");
    mnCopy = AddItem(PopupEdit, "mnCopy", QStringLiteral("mnCopy"), &TfMain::mnCopyClick);
    AddItem(PopupEdit, "mnSelectAll", QStringLiteral("Select &all\tCtrl+A"),
            &TfMain::mnSelectAllClick);
    AddSeparator(PopupEdit, "N4");
    AddItem(PopupEdit, "mnFind", QStringLiteral("&Find...\tCtrl+F"), &TfMain::mnFindClick);
    AddItem(PopupEdit, "mnSearchAgain", QStringLiteral("&Search again\tF3"),
            &TfMain::mnSearchAgainClick);

    PopupKarbules = CreatePopup("PopupKarbules");
    AddItem(PopupKarbules, "mnShowAnother", QStringLiteral("Show another &karbule\tSpace"),
            &TfMain::mnShowAnotherClick);
    AddItem(PopupKarbules, "MnShowPrevious", QStringLiteral("Show &previous karbule\tBkSp"),
            &TfMain::MnShowPreviousClick);
    AddSeparator(PopupKarbules, "N7");
    AddItem(PopupKarbules, "mnAppendKarbule",
            QStringLiteral("&Append karbule to favorites\tCtrl+D"), &TfMain::mnAppendKarbuleClick);
    AddItem(PopupKarbules, "mnShowFavorites", QStringLiteral("Show favo&rites\tCtrl+R"),
            &TfMain::mnShowFavoritesClick);
    AddItem(PopupKarbules, "mnEditFavorites", QStringLiteral("&Edit favorites..."),
            &TfMain::mnEditFavoritesClick);
    AddSeparator(PopupKarbules, "N3");
    AddItem(PopupKarbules, "mnResetKarbules", QStringLiteral("&Reset karbules"),
            &TfMain::mnResetKarbulesClick);

    PopupOptions = CreatePopup("PopupOptions");
    mnAlwaysOnTop = AddItem(PopupOptions, "mnAlwaysOnTop", QStringLiteral("&Always on top"),
                            &TfMain::mnAlwaysOnTopClick);
    mnTerminalStyle = AddItem(PopupOptions, "mnTerminalStyle", QStringLiteral("&Terminal style"),
                              &TfMain::mnTerminalStyleClick);
    for (QAction* check : {mnAlwaysOnTop, mnTerminalStyle}) {
        check->setCheckable(true);
        check->setChecked(true);
    }
    AddSeparator(PopupOptions, "N6");
    AddItem(PopupOptions, "mnSelectFavoritesFile", QStringLiteral("Select fa&vorites file..."),
            &TfMain::mnSelectFavoritesFileClick);
    AddItem(PopupOptions, "mnOptions", QStringLiteral("&Options...\tCtrl+O"),
            &TfMain::mnOptionsClick);

    PopupHelp = CreatePopup("PopupHelp");
    AddItem(PopupHelp, "mnViewReadme", QStringLiteral("View &Readme..."),
            &TfMain::mnViewReadmeClick);
    AddItem(PopupHelp, "mnAbout", QStringLiteral("&About..."), &TfMain::mnAboutClick);
}

QMenu* TfMain::Popup(int tag) const {
    switch (tag) {
    case 0:
        return PopupFile;
    case 1:
        return PopupEdit;
    case 2:
        return PopupKarbules;
    case 3:
        return PopupOptions;
    case 4:
        return PopupHelp;
    default:
        return nullptr;
    }
}

// ---------------------------------------------------------------- start and end

void TfMain::FormCreate() {
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TfMain::AppStateChanged);
    mnCopy->setText(QStringLiteral("&Copy\tCtrl+C"));
    FSettings = TSettings();
    RunGuarded(this, FDesktop, [this] { LoadSettings(); });
    OfferStayOnTop();
    SetTerminalStyle(mnTerminalStyle->isChecked());
    ApplyColors();
    // The random source comes seeded from the clock by the entry routine.
    RunGuarded(this, FDesktop, [this] { ShowRandomKarbule(); });
}

void TfMain::LoadSettings() {
    TStoredOptions options;
    options.Favorites = DefaultFavoritesFile(PathBytes(QDir::currentPath()));
    options.AlwaysOnTop = mnAlwaysOnTop->isChecked();
    options.TerminalStyle = mnTerminalStyle->isChecked();
    options.Settings = FSettings;
    options.TextSize = FTextZoom->Size();

    FSettingsStamp = StampOf(PathBytes(FIniFileName));
    const TIniFile ini(PathBytes(FIniFileName));
    LoadOptions(ini, options);
    std::string warning;
    TFileList list = LoadFileList(ini, &warning);

    FFavoritesFile = PathText(options.Favorites);
    mnAlwaysOnTop->setChecked(options.AlwaysOnTop);
    mnTerminalStyle->setChecked(options.TerminalStyle);
    FSettings = options.Settings;
    FTextZoom->SetSize(options.TextSize);
    FFileList = std::move(list);
    if (!warning.empty())
        FDesktop.MessageBox(this, AppTitle, PathText(warning), TMsgIcon::Information,
                            TMsgButtons::Ok);
}

// Where the desktop keeps no window on top, the item says so instead of
// showing a check mark that nothing honours; the stored choice is kept for
// the next session on a desktop that can.
void TfMain::OfferStayOnTop() {
    if (FDesktop.CanStayOnTop()) return;
    FStoredAlwaysOnTop = mnAlwaysOnTop->isChecked();
    mnAlwaysOnTop->setChecked(false);
    mnAlwaysOnTop->setEnabled(false);
    mnAlwaysOnTop->setToolTip(
        QStringLiteral("This desktop (Wayland) does not let a program keep its window above "
                       "the others. The setting is kept for desktops that do."));
    PopupOptions->setToolTipsVisible(true);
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
    SetStayOnTop(mnAlwaysOnTop->isChecked());
}

TStoredOptions TfMain::CurrentOptions() const {
    TStoredOptions options;
    options.Favorites = PathBytes(FFavoritesFile);
    options.AlwaysOnTop =
        mnAlwaysOnTop->isEnabled() ? mnAlwaysOnTop->isChecked() : FStoredAlwaysOnTop;
    options.TerminalStyle = mnTerminalStyle->isChecked();
    options.Settings = FSettings;
    options.TextSize = FTextZoom->Size();
    return options;
}

void TfMain::FormDestroy() {
    RunGuarded(this, FDesktop, [this] { StorePendingProgress(); });
    const bool saved = RunGuarded(this, FDesktop, [this] {
        TIniFile ini(PathBytes(FIniFileName));
        SaveOptions(ini, CurrentOptions());
    });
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
        FDesktop.MessageBox(this, QStringLiteral("Error"), wording::AutostartErrorText(),
                            TMsgIcon::Error, TMsgButtons::Ok);
    });
}

// ---------------------------------------------------------------- look

Qt::WindowFlags TfMain::WantedWindowFlags(bool topmost, bool terminal) const {
    // Qt drops the frameless hint when any title-bar hint stands beside it.
    Qt::WindowFlags flags = Qt::Window;
    if (terminal)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    if (topmost) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

// The flags change on the native window the program already has, so the
// window manager keeps its place, its layer, its minimised state and the
// dialogs it owns: a new native window would lose all of them. Before the
// first show there is no native window yet and the widget's flags are all.
void TfMain::ReplaceWindowFlags(Qt::WindowFlags flags) {
    if (flags == windowFlags()) return;
    QWindow* native = windowHandle();
    if (!native) {
        const QRect client = geometry();
        setWindowFlags(flags);
        // Placed by the client area again: setWindowFlags moves by the frame.
        setGeometry(client);
        return;
    }
    overrideWindowFlags(flags);
    native->setFlags(flags);
}

void TfMain::SetStayOnTop(bool value) {
    ReplaceWindowFlags(WantedWindowFlags(value, mnTerminalStyle->isChecked()));
}

void TfMain::SetTerminalStyle(bool value) {
    imgIcon->resize(value ? 20 : 1, BarItemHeight);
    const bool topmost = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    ReplaceWindowFlags(WantedWindowFlags(topmost, value));
    btnMinimize->setVisible(value);
    btnClose->setVisible(value);
    imgIcon->setVisible(value);
    LayoutBar();
    ApplyColors();
}

QColor TfMain::SystemColor(TSystemColor which) const {
    return FDesktop.SystemColor(which);
}

void TfMain::ApplyColors() {
    const bool terminal = mnTerminalStyle->isChecked();
    const QColor windowText =
        terminal ? ToQColor(FSettings.WindowFontColor) : SystemColor(TSystemColor::WindowText);
    const QColor windowBg =
        terminal ? ToQColor(FSettings.WindowBgColor) : SystemColor(TSystemColor::Window);
    const QColor statusBg =
        terminal ? ToQColor(FSettings.WindowBgColor) : SystemColor(TSystemColor::BtnFace);
    const QColor frame = terminal ? ToQColor(FSettings.BarFontColor) : QColor(128, 128, 128);
    const QColor bar =
        terminal ? ToQColor(ApplicationActive() ? FSettings.BarBgColor : FSettings.BarInactiveColor)
                 : SystemColor(TSystemColor::BtnFace);
    const QColor barText =
        terminal ? ToQColor(FSettings.BarFontColor) : SystemColor(TSystemColor::WindowText);

    SetRoleColor(mmKarbule, QPalette::Text, windowText);
    SetRoleColor(lblStatus, QPalette::WindowText, windowText);
    SetRoleColor(mmKarbule, QPalette::Base, windowBg);
    SetRoleColor(pnlBack, QPalette::Window, windowBg);
    SetRoleColor(pnlStatus, QPalette::Window, statusBg);
    SetRoleColor(this, QPalette::Window, frame);
    SetBarColor(bar);
    for (QToolButton* button :
         {btnFile, btnEdit, btnKarbules, btnOptions, btnHelp, btnMinimize, btnClose}) {
        SetRoleColor(button, QPalette::ButtonText, barText);
        SetRoleColor(button, QPalette::WindowText, barText);
    }
    // The selection stays visible while the text area has no focus.
    QPalette text = mmKarbule->palette();
    text.setColor(QPalette::Inactive, QPalette::Highlight,
                  text.color(QPalette::Active, QPalette::Highlight));
    text.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  text.color(QPalette::Active, QPalette::HighlightedText));
    mmKarbule->setPalette(text);
}

void TfMain::AppStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
        AppActivate();
    else
        AppDeactivate();
}

void TfMain::AppActivate() {
    if (!mnTerminalStyle->isChecked()) return;
    SetBarColor(ToQColor(FSettings.BarBgColor));
}

void TfMain::AppDeactivate() {
    if (!mnTerminalStyle->isChecked()) return;
    SetBarColor(ToQColor(FSettings.BarInactiveColor));
}

// The flat buttons take the bar's colour as their own, so that a button
// under the pointer stays in the bar's colours instead of the style's.
void TfMain::SetBarColor(const QColor& color) {
    SetRoleColor(ToolBar, QPalette::Window, color);
    SetRoleColor(ToolBar, QPalette::Button, color);
}

// Active while any window of ours is: the bar keeps its active colour while
// one of our dialogs is in front.
bool TfMain::ApplicationActive() const {
    return QApplication::activeWindow() != nullptr;
}

// Closing a dialog of ours hands the activation back without the
// application's own state changing: the bar follows those changes of the
// window's activation too.
void TfMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !mnTerminalStyle) return;
    if (!mnTerminalStyle->isChecked()) return;
    SetBarColor(ToQColor(ApplicationActive() ? FSettings.BarBgColor : FSettings.BarInactiveColor));
}

void TfMain::mnTerminalStyleClick() {
    RunGuarded(this, FDesktop, [this] {
        // The menu has flipped the check mark already.
        SetTerminalStyle(mnTerminalStyle->isChecked());
    });
}

// ---------------------------------------------------------------- bar, keys, drag

void TfMain::btnMenuClick(QToolButton* button) {
    RunGuarded(this, FDesktop, [this, button] {
        QMenu* menu = Popup(button->property("Tag").toInt());
        if (!menu) return;
        const QPoint corner(button->x(), button->y() + button->height());
        // Converted as a point of the window's client area, not the bar's.
        menu->popup(mapToGlobal(corner) + QPoint(0, 3));
    });
}

bool TfMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint && FPendingProgress && watched == mmKarbule->viewport())
        QTimer::singleShot(
            0, this, [this] { RunGuarded(this, FDesktop, [this] { StorePendingProgress(); }); });
    if (type == QEvent::KeyPress && (watched == mmKarbule || watched == this))
        return FormKeyDown(watched, event);
    if (watched == imgIcon && type == QEvent::MouseButtonDblClick) {
        btnCloseClick();
        return true;
    }
    if (watched != btnBigSeparator) return QWidget::eventFilter(watched, event);
    // The second press of a double-click is a press all the same.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        btnBigSeparatorMouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    else if (type == QEvent::MouseMove)
        btnBigSeparatorMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    else if (type == QEvent::MouseButtonRelease)
        btnBigSeparatorMouseUp();
    return QWidget::eventFilter(watched, event);
}

bool TfMain::FormKeyDown(QObject* watched, QEvent* event) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    RunGuarded(this, FDesktop, [&] {
        const QString target = KeyTableTarget(VirtualKeyCode(key->key()), ctrl);
        if (target == QLatin1String("btnMinimize")) {
            btnMinimize->click();
        } else if (!target.isEmpty()) {
            if (QAction* item = findChild<QAction*>(target)) item->trigger();
        }
        if (modifiers.testFlag(Qt::AltModifier) && !ctrl) PressMnemonic(key->key());
    });
    if (watched != mmKarbule) return false;
    // The key goes on to the text area, and no further: the window has seen it.
    // Space is kept back: a read-only Qt text area pages down on it, which
    // would scroll the karbule that Space has just shown away from its top.
    if (key->key() != Qt::Key_Space) static_cast<QObject*>(mmKarbule)->event(event);
    event->accept();
    return true;
}

void TfMain::PressMnemonic(int qtKey) {
    if (qtKey < Qt::Key_A || qtKey > Qt::Key_Z) return;
    const QChar letter(QLatin1Char(char('A' + (qtKey - Qt::Key_A))));
    for (QToolButton* button : {btnFile, btnEdit, btnKarbules, btnOptions, btnHelp}) {
        const QString caption = button->text();
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp < 0 || amp + 1 >= caption.size()) continue;
        if (caption.at(amp + 1).toUpper() != letter || button->isHidden()) continue;
        button->click();
        return;
    }
}

void TfMain::btnBigSeparatorMouseDown(const QPoint& screenPos) {
    DragX = DragLastX = screenPos.x();
    DragY = DragLastY = screenPos.y();
    FDragging = true;
    FSystemMove = false;
}

void TfMain::btnBigSeparatorMouseMove(const QPoint& screenPos) {
    if (!FDragging) return;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Wayland lets no program place its own window: hand the drag to
        // the compositor on the first move, so plain clicks stay clicks.
        if (!FSystemMove && windowHandle()) FSystemMove = windowHandle()->startSystemMove();
        return;
    }
    DragX = screenPos.x();
    DragY = screenPos.y();
    move(x(), y() + (DragY - DragLastY));
    move(x() + (DragX - DragLastX), y());
    DragLastX = DragX;
    DragLastY = DragY;
}

void TfMain::btnBigSeparatorMouseUp() {
    FDragging = false;
    FSystemMove = false;
}

// ---------------------------------------------------------------- text area and status

void TfMain::ShowLines(const TShownLines& lines) {
    FShownEncodings = lines.Encodings;
    SetTextAreaLines(*mmKarbule, lines.Lines);
}

// The displayed lines, each with the encoding of the hard line it is part of.
TShownLines TfMain::ShownLines() const {
    TShownLines shown{DisplayedLines(*mmKarbule), {}};
    for (int block : DisplayedLineBlocks(*mmKarbule))
        shown.Encodings.append(FShownEncodings.value(block, TTextEncoding::Utf8));
    return shown;
}

// The whole text as bytes, each hard line in its own encoding, CR LF between.
std::string TfMain::ShownBytes() const {
    const QStringList blocks = WholeText(*mmKarbule).split(QLatin1Char('\n'));
    std::string bytes;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (i > 0) bytes += "\r\n";
        bytes += EncodeText(blocks.at(i), FShownEncodings.value(i, TTextEncoding::Utf8));
    }
    return bytes;
}

void TfMain::SetStatus(const QString& text) {
    lblStatus->setText(text);
    lblStatus->adjustSize();
}

void TfMain::mmKarbuleChange() {
    QTextCursor cursor = mmKarbule->textCursor();
    cursor.setPosition(0);
    mmKarbule->setTextCursor(cursor);
    // The caret at the start is not enough: show the first line as well.
    mmKarbule->verticalScrollBar()->setValue(0);
}

void TfMain::mnCopyClick() {
    RunGuarded(this, FDesktop, [this] {
        if (mmKarbule->textCursor().hasSelection()) mmKarbule->copy();
    });
}

void TfMain::mnSelectAllClick() {
    RunGuarded(this, FDesktop, [this] { mmKarbule->selectAll(); });
}

void TfMain::btnMinimizeClick() {
    RunGuarded(this, FDesktop, [this] { showMinimized(); });
}

void TfMain::btnCloseClick() {
    RunGuarded(this, FDesktop, [this] { close(); });
}

void TfMain::mnExitClick() {
    RunGuarded(this, FDesktop, [this] { close(); });
}

void TfMain::mnAlwaysOnTopClick() {
    RunGuarded(this, FDesktop, [this] { SetStayOnTop(mnAlwaysOnTop->isChecked()); });
}

// ---------------------------------------------------------------- karbules

void TfMain::ShowRandomKarbule() {
    const std::string iniFileName = PathBytes(FIniFileName);
    // Another copy of the program may have selected files meanwhile.
    ReloadFileListIfChanged(iniFileName);
    if (FFileList.IndexFiles.empty()) {
        FDesktop.MessageBox(this, QString::fromUtf8(NoKarbuleFilesCaption),
                            QString::fromUtf8(NoKarbuleFilesText), TMsgIcon::Information,
                            TMsgButtons::Ok);
        SetStatus(QString::fromUtf8(NoKarbuleFilesStatus));
        return;
    }
    StorePendingProgress();
    // A pick that fails before the karbule is read changes nothing, here or
    // on disk. Once it is shown, the progress is stored; if that fails, the
    // karbule stays shown and the same one is due next time.
    // Another copy may pick too: the walk is read and stored under the
    // settings lock, stale indexes rebuilt on the way, so no karbule is
    // shown twice and no change is undone.
    auto lock = std::make_unique<TSettingsLock>(iniFileName);
    ReloadFileListIfChanged(iniFileName);
    RefreshStaleIndexes(FFileList);
    const TPickResult pick = PickKarbule(iniFileName, FFileList, FSettings.Pondered, FRandom);
    const TShownLines lines = DecodeLines(pick.Lines);
    {
        TUpdatesPause pause(mmKarbule);
        FPreviousLines = ShownLines();
        ShowLines(lines);
        SetStatus(PathText(pick.Status));
    }
    // The karbule is painted before its progress goes to disk, so that the
    // key is answered without waiting for the disk; before the window's
    // first paint the progress waits for it.
    if (!isVisible()) {
        FPendingProgress = pick;
        // The lock stays until the progress is saved; a window that is not
        // painted soon (started iconic) saves it anyway, so that other
        // copies are not kept waiting.
        FPendingLock = std::move(lock);
        QTimer::singleShot(PendingProgressWait, this, [this] {
            RunGuarded(this, FDesktop, [this] { StorePendingProgress(); });
        });
        return;
    }
    mmKarbule->viewport()->repaint();
    lblStatus->repaint();
    StoreProgress(iniFileName, pick);
    FSettingsStamp = StampOf(iniFileName);
}

void TfMain::ReloadFileListIfChanged(const std::string& iniFileName) {
    const TFileStamp now = StampOf(iniFileName);
    if (now == FSettingsStamp) return;
    FFileList = LoadFileList(TIniFile(iniFileName), nullptr);
    FSettingsStamp = now;
}

// Saves the progress of the pick made before the first paint, once; every
// command that reads or writes the settings file saves it first.
void TfMain::StorePendingProgress() {
    if (!FPendingProgress) return;
    const auto lock = std::move(FPendingLock); // let go of once saved, or failed
    const TPickResult pick = std::move(*FPendingProgress);
    FPendingProgress.reset();
    const std::string iniFileName = PathBytes(FIniFileName);
    StoreProgress(iniFileName, pick);
    FSettingsStamp = StampOf(iniFileName);
}

void TfMain::mnShowAnotherClick() {
    RunGuarded(this, FDesktop, [this] { ShowRandomKarbule(); });
}

void TfMain::MnShowPreviousClick() {
    RunGuarded(this, FDesktop, [this] {
        TShownLines shown = ShownLines();
        ShowLines(FPreviousLines);
        FPreviousLines = std::move(shown);
        SetStatus(QStringLiteral("Showing previous karbule"));
    });
}

void TfMain::mnResetKarbulesClick() {
    RunGuarded(this, FDesktop, [this] {
        StorePendingProgress();
        const TMsgAnswer answer = FDesktop.MessageBox(this, QString::fromUtf8(ResetQuestionCaption),
                                                      QString::fromUtf8(ResetQuestionText),
                                                      TMsgIcon::Question, TMsgButtons::YesNo);
        if (answer != TMsgAnswer::Yes) return;
        TIniFile ini(PathBytes(FIniFileName));
        ResetKarbules(ini);
    });
}

// The open dialog the three file commands share: each sets its own title,
// filter and file name; it starts in the current folder.
std::optional<QStringList> TfMain::RunSelectDialog(const QString& title, const QString& filter,
                                                   const QString& fileName) {
    TOpenDialogRequest request;
    request.Title = title;
    request.Filter = filter;
    request.FileName = fileName;
    return FDesktop.OpenFiles(this, request);
}

void TfMain::mnCreateIndexesClick() {
    RunGuarded(this, FDesktop, [this] {
        const TFileDialogTopmost topmost(*this);
        const auto files = RunSelectDialog(SelectFilesTitle, KarbuleFilesFilter, QString());
        if (!files) return;
        const TWaitCursor wait;
        int count = 0;
        std::vector<std::string> paths;
        for (const QString& file : *files)
            paths.push_back(PathBytes(file));
        CreateIndexes(paths, [&](const std::string& path, const TIndexResult& result) {
            if (result.Separators > 0) {
                ++count;
                return;
            }
            FDesktop.MessageBox(this, QString::fromUtf8(NotAKarbuleFileCaption),
                                PathText(NotAKarbuleFileText(path)), TMsgIcon::Warning,
                                TMsgButtons::Ok);
        });
        SetStatus(PathText(CreatedIndexesText(count)));
    });
}

void TfMain::mnSelectKarbuleFileClick() {
    RunGuarded(this, FDesktop, [this] {
        const TFileDialogTopmost topmost(*this);
        const auto files = RunSelectDialog(SelectFilesTitle, IndexFilesFilter, QString());
        if (!files) return;
        const TWaitCursor wait;
        std::vector<std::string> paths;
        for (const QString& file : *files)
            paths.push_back(PathBytes(file));
        StorePendingProgress();
        TIniFile ini(PathBytes(FIniFileName));
        FFileList = SelectKarbuleFiles(ini, paths);
        SetStatus(PathText(SelectedIndexFilesText(int(paths.size()))));
    });
}

// A folder of karbule files (or a read-only one a distribution ships) made
// usable and added to the selection, as karbules-cli add does.
void TfMain::mnAddCollectionsClick() {
    RunGuarded(this, FDesktop, [this] {
        const TFileDialogTopmost topmost(*this);
        const auto folder = FDesktop.ChooseFolder(this, QStringLiteral("Add collections"));
        if (!folder) return;
        const TWaitCursor wait;
        std::vector<std::string> selected;
        for (const auto& indexFile : FFileList.IndexFiles)
            selected.push_back(RemoveExt(indexFile));
        const TAddOutcome outcome =
            AddCollections({PathBytes(*folder)}, CollectionsFolder(), selected);
        if (!outcome.IndexFiles.empty()) {
            TIniFile ini(PathBytes(FIniFileName));
            FFileList = AddToSelection(ini, outcome.IndexFiles);
        }
        SetStatus(PathText(AddedCollectionsText(int(outcome.IndexFiles.size()))));
        for (const auto& file : outcome.NotKarbuleFiles)
            FDesktop.MessageBox(this, QString::fromUtf8(NotAKarbuleFileCaption),
                                PathText(NotAKarbuleFileText(file)), TMsgIcon::Warning,
                                TMsgButtons::Ok);
        if (!outcome.Failures.empty()) {
            QStringList failures;
            for (const auto& failure : outcome.Failures)
                failures << PathText(failure);
            FDesktop.MessageBox(this, QStringLiteral("Error"), failures.join(u'\r'),
                                TMsgIcon::Error, TMsgButtons::Ok);
        }
    });
}

void TfMain::mnSaveKarbuleClick() {
    RunGuarded(this, FDesktop, [this] {
        TSaveDialogRequest request;
        request.Filter = TextFilesFilter;
        request.FileName = FSaveFileName;
        const TFileDialogTopmost topmost(*this);
        const std::optional<QString> file = FDesktop.SaveFile(this, request);
        if (!file) return;
        FSaveFileName = *file;
        WriteFileAtomically(PathBytes(*file), ShownBytes(), "Cannot create file");
        SetStatus(QStringLiteral("Current karbule save to %1").arg(*file));
    });
}

// ---------------------------------------------------------------- other windows

void TfMain::mnOptionsClick() {
    RunGuarded(this, FDesktop, [this] {
        if (FOptionsRunner)
            EditOptions(this, FDesktop, FSettings, FOptionsRunner);
        else
            EditOptions(this, FDesktop, FSettings);
    });
    // Confirmed or not, the colours as they now stand.
    RunGuarded(this, FDesktop, [this] { ApplyColors(); });
}

void TfMain::mnViewReadmeClick() {
    RunGuarded(this, FDesktop, [this] {
        // The viewer opens at the karbule's text size, and a change made
        // there holds here as well.
        int textSize = FTextZoom->Size();
        ShowTextFile(this, FDesktop, QStringLiteral("Readme"),
                     PathText(karbules::ReadmeFilePath(PathBytes(FExecutablePath))), &textSize);
        FTextZoom->SetSize(textSize);
    });
}

void TfMain::mnAboutClick() {
    RunGuarded(this, FDesktop, [this] { ShowAboutBox(this, FDesktop); });
}

// ---------------------------------------------------------------- favourites

void TfMain::mnAppendKarbuleClick() {
    RunGuarded(this, FDesktop, [this] {
        const std::string file = PathBytes(FFavoritesFile);
        AppendToFavorites(file, EncodeLines(ShownLines()));
        SetStatus(PathText(AppendedToFavoritesText(file)));
    });
}

void TfMain::mnShowFavoritesClick() {
    RunGuarded(this, FDesktop, [this] {
        const std::string file = PathBytes(FFavoritesFile);
        {
            TUpdatesPause pause(mmKarbule);
            FPreviousLines = ShownLines();
            mmKarbule->clear();
        }
        // A file that cannot be read leaves the text area empty; the former
        // text is one "Show previous karbule" away.
        const TShownLines lines = DecodeLines(LoadStringList(file));
        ShowLines(lines);
        SetStatus(PathText(ShowingFavoritesText(file)));
    });
}

void TfMain::mnEditFavoritesClick() {
    RunGuarded(this, FDesktop, [this] {
        // The outcome is not examined: a failed start reports nothing.
        if (HasTxtExtension(PathBytes(FFavoritesFile)))
            FDesktop.OpenUrl(FFavoritesFile);
        else
            FDesktop.StartTextEditor(FFavoritesFile);
    });
    btnMinimize->click();
}

void TfMain::mnSelectFavoritesFileClick() {
    RunGuarded(this, FDesktop, [this] {
        const TFileDialogTopmost topmost(*this);
        const auto files = RunSelectDialog(SelectFavoritesTitle, TextFilesFilter, FFavoritesFile);
        if (!files || files->isEmpty()) return;
        // Of several marked files only the first counts.
        FFavoritesFile = files->first();
    });
}

// ---------------------------------------------------------------- find

// The Find dialog is made when first opened, not at the window's start.
TFindDialog* TfMain::FindDialog() {
    if (!dlgFind) {
        dlgFind = new TFindDialog(this);
        connect(dlgFind, &TFindDialog::Find, this, &TfMain::dlgFindFind);
    }
    return dlgFind;
}

void TfMain::mnFindClick() {
    RunGuarded(this, FDesktop, [this] {
        FindDialog()->show();
        dlgFind->raise();
        dlgFind->activateWindow();
    });
}

void TfMain::mnSearchAgainClick() {
    RunGuarded(this, FDesktop, [this] {
        if (dlgFind && !dlgFind->FindText().isEmpty()) {
            FindNext();
            return;
        }
        if (QAction* find = findChild<QAction*>(QStringLiteral("mnFind"))) find->trigger();
    });
}

void TfMain::dlgFindFind() {
    RunGuarded(this, FDesktop, [this] { FindNext(); });
}

void TfMain::FindNext() {
    const QString findText = FindDialog()->FindText();
    const int selectionStart = CrLfOffset(*mmKarbule, mmKarbule->textCursor().selectionStart());
    const std::optional<int> found =
        FindNextOffset(DisplayedTextLines(*mmKarbule), selectionStart, findText);
    if (!found) {
        FDesktop.MessageBox(this, NotFoundCaption, NotFoundText(findText), TMsgIcon::Information,
                            TMsgButtons::Ok);
        return;
    }
    // A match lies within one displayed line, so it never spans a break.
    const int start = TextPosition(*mmKarbule, *found);
    QTextCursor cursor = mmKarbule->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + int(findText.size()), QTextCursor::KeepAnchor);
    mmKarbule->setTextCursor(cursor);
}
