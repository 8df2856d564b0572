#pragma once

#include "platform/Desktop.h"

#include <QWidget>
#include <cstdint>

class QLabel;
class QMenu;
class QToolButton;

// The main window's bar ("ToolBar"): the emblem, the five buttons that pop
// up the menus, the empty stretch that moves the window when dragged, and
// the minimise and close buttons. Alt with a button's underlined letter
// presses it; Esc presses the minimise button, also while it is hidden.
// These keys are actions of the window, as the menu items' keys are.
class TMainBar : public QWidget {
    Q_OBJECT

public:
    // The bar's items are all this high.
    static constexpr int ItemHeight = 18;

    TMainBar(QWidget& window, karbules::TDesktop& desktop);

    // Each menu button pops up its menu under itself.
    void SetMenus(QMenu* file, QMenu* edit, QMenu* karbules, QMenu* options, QMenu* help);

    // The terminal style's own title controls: the emblem, minimise and close.
    void ShowTitleControls(bool visible);

    void SetBackground(const QColor& color);
    void SetTextColor(const QColor& color);

    QToolButton* MinimizeButton() const { return btnMinimize; }
    QToolButton* CloseButton() const { return btnClose; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateItems();
    void DescribeItems();
    QToolButton* CreateMenuButton(const char* name, const QString& caption, int width);
    void Layout();
    void PopUnder(QToolButton* button, QMenu* menu);

    // The mouse on the empty stretch.
    void btnBigSeparatorMouseDown(const QPoint& screenPos);
    void btnBigSeparatorMouseMove(const QPoint& screenPos);
    void btnBigSeparatorMouseUp();

    QWidget& FWindow;
    karbules::TDesktop& FDesktop;
    std::int32_t FDragX = 0;
    std::int32_t FDragY = 0;
    std::int32_t FDragLastX = 0;
    std::int32_t FDragLastY = 0;
    bool FDragging = false;
    bool FSystemMove = false;

    QLabel* imgIcon = nullptr;
    QToolButton* btnFile = nullptr;
    QToolButton* btnEdit = nullptr;
    QToolButton* btnKarbules = nullptr;
    QToolButton* btnOptions = nullptr;
    QToolButton* btnHelp = nullptr;
    QWidget* btnBigSeparator = nullptr;
    QToolButton* btnMinimize = nullptr;
    QToolButton* btnClose = nullptr;
};
