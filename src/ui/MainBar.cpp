#include "ui/MainBar.h"

#include "ui/AccessibleText.h"
#include "ui/CommandKeys.h"
#include "ui/Emblem.h"
#include "ui/FormLayout.h"
#include "ui/RoleColor.h"
#include "ui/TitleButton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int ItemTop = 2;

// Keys that press the button, also while it is hidden: an action of the
// window, as the menu items with keys are.
void PressOnKeys(QWidget& window, QToolButton* button, const QList<QKeySequence>& keys) {
    auto* action = new QAction(button);
    action->setShortcuts(keys);
    window.addAction(action);
    QObject::connect(action, &QAction::triggered, button, &QToolButton::click);
}

} // namespace

TMainBar::TMainBar(QWidget& window, karbules::TDesktop& desktop)
    : QWidget(&window), FWindow(window), FDesktop(desktop) {
    setObjectName(QStringLiteral("ToolBar"));
    setGeometry(1, 1, 590, 22);
    setAutoFillBackground(true);
    CreateItems();
    DescribeItems();
    Layout();
    PressOnKeys(FWindow, btnMinimize, AnyModifiers(Qt::Key_Escape));
}

void TMainBar::CreateItems() {
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setAlignment(Qt::AlignCenter);
    imgIcon->setPixmap(KarbulesEmblem(16, devicePixelRatioF()));
    imgIcon->resize(20, ItemHeight);
    imgIcon->installEventFilter(this);

    btnFile = CreateMenuButton("btnFile", tr("&File"), 31);
    btnEdit = CreateMenuButton("btnEdit", tr("&Edit"), 31);
    btnKarbules = CreateMenuButton("btnKarbules", tr("Ka&rbules"), 54);
    btnOptions = CreateMenuButton("btnOptions", tr("&Options"), 50);
    btnHelp = CreateMenuButton("btnHelp", tr("&Help"), 35);

    // Buttons grown for a longer translation take their room from the
    // empty stretch, so the title controls stay at the bar's end.
    int grown = 0;
    for (const QToolButton* button : {btnFile, btnEdit, btnKarbules, btnOptions, btnHelp})
        grown += button->width();
    grown -= 31 + 31 + 54 + 50 + 35;
    btnBigSeparator = new QWidget(this);
    btnBigSeparator->setObjectName(QStringLiteral("btnBigSeparator"));
    btnBigSeparator->resize(std::max(0, 331 - grown), ItemHeight);
    btnBigSeparator->setCursor(Qt::SizeAllCursor);
    btnBigSeparator->installEventFilter(this);

    btnMinimize = new TTitleButton(TTitleButton::TGlyph::Minimize, this);
    btnMinimize->setObjectName(QStringLiteral("btnMinimize"));
    btnMinimize->setToolTip(tr("Minimize (Esc)"));
    btnMinimize->resize(18, ItemHeight);

    btnClose = new TTitleButton(TTitleButton::TGlyph::Close, this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setToolTip(tr("Close"));
    btnClose->resize(18, ItemHeight);
}

void TMainBar::DescribeItems() {
    SetAccessible(this, tr("Menu bar"),
                  tr("The program's menus; drag its empty part to move the window"));
    SetAccessible(imgIcon, tr("Karbules emblem"), tr("A double-click closes the window"));
    SetAccessible(btnFile, tr("File"),
                  tr("Save the karbule, create indexes, select karbule files, exit"));
    SetAccessible(btnEdit, tr("Edit"), tr("Copy, select all, find and search again"));
    SetAccessible(btnKarbules, tr("Karbules"),
                  tr("Show another or the previous karbule, and the favorites"));
    SetAccessible(btnOptions, tr("Options"),
                  tr("Always on top, terminal style, favorites file and options"));
    SetAccessible(btnHelp, tr("Help"), tr("The read-me file and About"));
    SetAccessible(btnBigSeparator, tr("Move the window"),
                  tr("Drag with the mouse to move the window"));
    SetAccessible(btnMinimize, tr("Minimize"), tr("Minimizes the window (Esc)"));
    SetAccessible(btnClose, tr("Close"), tr("Closes Karbules"));
}

QToolButton* TMainBar::CreateMenuButton(const char* name, const QString& caption, int width) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    // Qt's own mnemonic takes Alt and the letter alone and presses the
    // button a moment later; SetMenus binds the letter with Shift as well.
    button->setShortcut(QKeySequence());
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The English width, or more where a translation needs it.
    button->resize(std::max(width, CaptionWidth(*button)), ItemHeight);
    return button;
}

// The bar's items stand in one row in their order; a hidden item takes no room.
void TMainBar::Layout() {
    const QList<QWidget*> items{imgIcon, btnFile,         btnEdit,     btnKarbules, btnOptions,
                                btnHelp, btnBigSeparator, btnMinimize, btnClose};
    int left = 0;
    for (QWidget* item : items) {
        if (item->isHidden()) continue;
        item->move(left, ItemTop);
        left += item->width();
    }
}

void TMainBar::SetMenus(QMenu* file, QMenu* edit, QMenu* karbules, QMenu* options, QMenu* help) {
    const std::pair<QToolButton*, QMenu*> pairs[] = {{btnFile, file},
                                                     {btnEdit, edit},
                                                     {btnKarbules, karbules},
                                                     {btnOptions, options},
                                                     {btnHelp, help}};
    for (const auto& [button, menu] : pairs) {
        connect(button, &QToolButton::clicked, this,
                [this, button = button, menu = menu] { PopUnder(button, menu); });
        PressOnKeys(FWindow, button, MnemonicKeys(button->text()));
    }
}

void TMainBar::PopUnder(QToolButton* button, QMenu* menu) {
    const QPoint corner(button->x(), button->y() + button->height());
    // Converted as a point of the window's client area, not the bar's.
    menu->popup(FWindow.mapToGlobal(corner) + QPoint(0, 3));
}

void TMainBar::ShowTitleControls(bool visible) {
    imgIcon->resize(visible ? 20 : 1, ItemHeight);
    btnMinimize->setVisible(visible);
    btnClose->setVisible(visible);
    imgIcon->setVisible(visible);
    Layout();
}

// The flat buttons take the bar's colour as their own, so that a button
// under the pointer stays in the bar's colours instead of the style's.
void TMainBar::SetBackground(const QColor& color) {
    SetRoleColor(this, QPalette::Window, color);
    SetRoleColor(this, QPalette::Button, color);
}

void TMainBar::SetTextColor(const QColor& color) {
    for (QToolButton* button :
         {btnFile, btnEdit, btnKarbules, btnOptions, btnHelp, btnMinimize, btnClose}) {
        SetRoleColor(button, QPalette::ButtonText, color);
        SetRoleColor(button, QPalette::WindowText, color);
    }
}

// A double-click on the emblem closes, a drag on the empty stretch moves.
bool TMainBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == imgIcon && type == QEvent::MouseButtonDblClick) {
        btnClose->click();
        return true;
    }
    if (watched != btnBigSeparator) return QWidget::eventFilter(watched, event);
    const auto screenPos = [event] {
        return static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    };
    // The second press of a double-click is a press all the same.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        btnBigSeparatorMouseDown(screenPos());
    else if (type == QEvent::MouseMove)
        btnBigSeparatorMouseMove(screenPos());
    else if (type == QEvent::MouseButtonRelease)
        btnBigSeparatorMouseUp();
    return QWidget::eventFilter(watched, event);
}

void TMainBar::btnBigSeparatorMouseDown(const QPoint& screenPos) {
    FDragX = FDragLastX = screenPos.x();
    FDragY = FDragLastY = screenPos.y();
    FDragging = true;
    FSystemMove = false;
}

void TMainBar::btnBigSeparatorMouseMove(const QPoint& screenPos) {
    if (!FDragging) return;
    if (!FDesktop.CanPlaceWindows()) {
        // The drag is handed to the desktop on the first move, not on the
        // press, so that plain clicks stay clicks.
        QWindow* native = FWindow.windowHandle();
        if (!FSystemMove && native) FSystemMove = native->startSystemMove();
        return;
    }
    FDragX = screenPos.x();
    FDragY = screenPos.y();
    FWindow.move(FWindow.x(), FWindow.y() + (FDragY - FDragLastY));
    FWindow.move(FWindow.x() + (FDragX - FDragLastX), FWindow.y());
    FDragLastX = FDragX;
    FDragLastY = FDragY;
}

void TMainBar::btnBigSeparatorMouseUp() {
    FDragging = false;
    FSystemMove = false;
}
