// The main window's controls: the bar with its menu buttons and menus, the
// text area and the status line.
#include "Emblem.h"
#include "Main.h"
#include "TextZoom.h"
#include "TitleButton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace karbules;

namespace {

constexpr int BarItemTop = 2;

QFont TextAreaFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(11);
    return font;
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

} // namespace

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

    btnFile = CreateMenuButton("btnFile", QStringLiteral("&File"), 31);
    btnEdit = CreateMenuButton("btnEdit", QStringLiteral("&Edit"), 31);
    btnKarbules = CreateMenuButton("btnKarbules", QStringLiteral("Ka&rbules"), 54);
    btnOptions = CreateMenuButton("btnOptions", QStringLiteral("&Options"), 50);
    btnHelp = CreateMenuButton("btnHelp", QStringLiteral("&Help"), 35);

    btnBigSeparator = new QWidget(ToolBar);
    btnBigSeparator->setObjectName(QStringLiteral("btnBigSeparator"));
    btnBigSeparator->resize(331, BarItemHeight);
    btnBigSeparator->setCursor(Qt::SizeAllCursor);
    btnBigSeparator->installEventFilter(this);

    btnMinimize = new TTitleButton(TTitleButton::TGlyph::Minimize, ToolBar);
    btnMinimize->setObjectName(QStringLiteral("btnMinimize"));
    btnMinimize->setToolTip(QStringLiteral("Minimize (Esc)"));
    btnMinimize->resize(18, BarItemHeight);
    ConnectGuarded(btnMinimize, &QToolButton::clicked, &TfMain::btnMinimizeClick);

    btnClose = new TTitleButton(TTitleButton::TGlyph::Close, ToolBar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(QStringLiteral("Close"));
    btnClose->resize(18, BarItemHeight);
    ConnectGuarded(btnClose, &QToolButton::clicked, &TfMain::btnCloseClick);

    LayoutBar();
}

QToolButton* TfMain::CreateMenuButton(const char* name, const QString& caption, int width) {
    auto* button = new QToolButton(ToolBar);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    // Alt plus the letter is handled with the key table, not as a shortcut.
    button->setShortcut(QKeySequence());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->resize(width, BarItemHeight);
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

// The menu that the bar button pops up under itself.
QMenu* TfMain::CreatePopup(const char* name, QToolButton* button) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QLatin1String(name));
    ConnectGuarded(button, &QToolButton::clicked, [this, button, menu] { PopUnder(button, menu); });
    return menu;
}

QAction* TfMain::AddItem(QMenu* menu, const char* name, const QString& caption,
                         void (TfMain::*command)()) {
    // The text after the tab is shown as the shortcut; no key is bound to
    // it, the key table is what acts on keys.
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    ConnectGuarded(action, &QAction::triggered, command);
    return action;
}

void TfMain::AddSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void TfMain::CreateMenus() {
    PopupFile = CreatePopup("PopupFile", btnFile);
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

    PopupEdit = CreatePopup("PopupEdit", btnEdit);
    mnCopy = AddItem(PopupEdit, "mnCopy", QStringLiteral("mnCopy"), &TfMain::mnCopyClick);
    AddItem(PopupEdit, "mnSelectAll", QStringLiteral("Select &all\tCtrl+A"),
            &TfMain::mnSelectAllClick);
    AddSeparator(PopupEdit, "N4");
    AddItem(PopupEdit, "mnFind", QStringLiteral("&Find...\tCtrl+F"), &TfMain::mnFindClick);
    AddItem(PopupEdit, "mnSearchAgain", QStringLiteral("&Search again\tF3"),
            &TfMain::mnSearchAgainClick);

    PopupKarbules = CreatePopup("PopupKarbules", btnKarbules);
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

    PopupOptions = CreatePopup("PopupOptions", btnOptions);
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

    PopupHelp = CreatePopup("PopupHelp", btnHelp);
    AddItem(PopupHelp, "mnViewReadme", QStringLiteral("View &Readme..."),
            &TfMain::mnViewReadmeClick);
    AddItem(PopupHelp, "mnAbout", QStringLiteral("&About..."), &TfMain::mnAboutClick);
}

void TfMain::PopUnder(QToolButton* button, QMenu* menu) {
    const QPoint corner(button->x(), button->y() + button->height());
    // Converted as a point of the window's client area, not the bar's.
    menu->popup(mapToGlobal(corner) + QPoint(0, 3));
}
