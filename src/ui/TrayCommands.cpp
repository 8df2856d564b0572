/*
 * Connects the tray icon and its menu to the main window. Menu choices go to the window's own
 * actions, to the caller's hooks or to the clipboard, while changes of the text area's content
 * refresh the tooltip. The visible state of the window is asked for each time it is needed and not
 * stored, so the caption and the click follow the same test.
 */
#include "ui/TrayCommands.h"

#include "platform/Notifier.h"
#include "ui/KarbuleArea.h"
#include "ui/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>

using namespace karbules;

TTrayCommands::TTrayCommands(QWidget& window, TDesktop& desktop, TKarbuleArea& area,
                             TMainMenus& menus, THooks hooks)
    : QObject(&window), FWindow(window), FDesktop(desktop), FArea(area), FHooks(std::move(hooks)) {
    // A menu of its own, without an owner window: it opens where the tray is.
    PopupTray = new QMenu();
    // The menu has no parent to free it, so the destructor does.
    PopupTray->setObjectName(QStringLiteral("PopupTray"));
    mnTrayShowAnother = AddItem("mnTrayShowAnother", tr("Show another &karbule"));
    mnTrayCopy = AddItem("mnTrayCopy", tr("&Copy"));
    mnTrayShowWindow = AddItem("mnTrayShowWindow", tr("&Show the window"));
    PopupTray->addSeparator();
    mnTrayOptions = AddItem("mnTrayOptions", tr("&Options..."));
    PopupTray->addSeparator();
    mnTrayQuit = AddItem("mnTrayQuit", tr("&Quit"));

    // Each item runs what the window's own item runs, in the same guard.
    connect(mnTrayShowAnother, &QAction::triggered, menus.mnShowAnother, &QAction::trigger);
    // The window is brought up first, so that Options does not open over a hidden one.
    connect(mnTrayOptions, &QAction::triggered, this, [this, &menus] {
        FHooks.ShowWindow();
        menus.mnOptions->trigger();
    });
    connect(mnTrayCopy, &QAction::triggered, this, [this] { mnTrayCopyClick(); });
    connect(mnTrayShowWindow, &QAction::triggered, this, [this] { mnTrayShowWindowClick(); });
    connect(mnTrayQuit, &QAction::triggered, this, [this] { FHooks.Quit(); });
    // The window can be hidden or minimized by other means than this menu, so the caption is
    // worked out anew at each opening.
    connect(PopupTray, &QMenu::aboutToShow, this, [this] { UpdateShowItem(); });
    connect(&FArea.Text(), &QPlainTextEdit::textChanged, this, [this] { UpdateToolTip(); });
    connect(&FDesktop.Tray(), &TTray::Activated, this, [this] { mnTrayShowWindowClick(); });
    // No signal has fired yet, so the first tooltip and caption are set by hand.
    UpdateToolTip();
    UpdateShowItem();
}

TTrayCommands::~TTrayCommands() {
    // The tray was handed the menu in SetShown, so the icon goes before the menu is deleted.
    FDesktop.Tray().Hide();
    delete PopupTray;
}

QAction* TTrayCommands::AddItem(const char* name, const QString& caption) {
    QAction* item = PopupTray->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

void TTrayCommands::SetShown(bool shown) {
    TTray& tray = FDesktop.Tray();
    // A wish to show the icon on a desktop without a tray falls through to Hide.
    if (shown && tray.Available()) {
        tray.Show(PopupTray);
        return;
    }
    tray.Hide();
}

bool TTrayCommands::Shown() const {
    return FDesktop.Tray().Shown();
}

// The karbule as a notification would show it: a tooltip is no place for a
// long text either.
void TTrayCommands::UpdateToolTip() {
    FDesktop.Tray().SetToolTip(NotificationBody(FArea.Text().toPlainText()));
}

void TTrayCommands::UpdateShowItem() {
    // A minimized window counts as not seen even though Qt calls it visible, so the item then
    // offers to show it.
    const bool seen = FWindow.isVisible() && !FWindow.isMinimized();
    mnTrayShowWindow->setText(seen ? tr("&Hide the window") : tr("&Show the window"));
}

void TTrayCommands::mnTrayCopyClick() {
    // Takes the whole text, whatever part of it is selected in the window.
    QApplication::clipboard()->setText(FArea.Text().toPlainText());
}

void TTrayCommands::mnTrayShowWindowClick() {
    if (FWindow.isVisible() && !FWindow.isMinimized())
        FHooks.HideWindow();
    else
        FHooks.ShowWindow();
    UpdateShowItem();
}
