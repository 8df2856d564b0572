#pragma once

#include "platform/Desktop.h"
#include "store/Settings.h"

#include <QObject>

class QWidget;
class TKarbuleArea;
class TMainBar;

// The main window's look: its flags (on top of the others or not, framed or
// the frameless terminal style), its colours, and the bar's colour following
// the activation. The options the window's session holds say what is
// wanted: the two switches of the Options menu and the colours.
class TMainLook : public QObject {
    Q_OBJECT

public:
    TMainLook(QWidget& window, TMainBar& bar, TKarbuleArea& area, karbules::TDesktop& desktop,
              const karbules::TStoredOptions& options);

    static Qt::WindowFlags WantedWindowFlags(bool topmost, bool terminal);

    void SetStayOnTop(bool value);
    void SetTerminalStyle(bool value);
    void ApplyColors();
    // Starts following the desktop's light or dark where the options ask,
    // and applies the colours.
    void FollowColorScheme();

    // On top as the option says, where the desktop keeps windows on top.
    bool WantsTopmost() const;
    // Out of the topmost layer while a file dialog is open, and back in
    // afterwards, each time as WantsTopmost says (see TTopmostPause).
    void LeaveTopmost();
    void ReturnTopmost();

protected:
    // The window's activation.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReplaceWindowFlags(Qt::WindowFlags flags);
    QColor ClassicColor(karbules::TSystemColor which) const;
    void AppStateChanged(Qt::ApplicationState state);
    void FollowActivation(bool active);

    QWidget& FWindow;
    TMainBar& FBar;
    TKarbuleArea& FArea;
    karbules::TDesktop& FDesktop;
    const karbules::TStoredOptions& FOptions;
};
