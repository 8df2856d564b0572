#pragma once

#include "platform/Desktop.h"
#include "store/Settings.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TNumberEdit;

// The Options dialog: the eight user options of the record. It is an owned
// window of the main window, so it stands above it, also while the main
// window stays on top, and has no taskbar entry of its own.
class TfOptions : public QDialog {
    Q_OBJECT

public:
    TfOptions(QWidget* owner, karbules::TDesktop& desktop);

    void LoadSettings(const karbules::TSettings& settings);
    // The font family chosen, as the record stores it; empty: the default.
    const QString& FontName() const { return FFontName; }
    // A delay text that is no signed 32-bit number keeps the delay the record holds.
    void StoreSettings(karbules::TSettings& settings) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateDesktopControls();
    void DescribeStayOnTop();
    void DescribeTray();
    void AddNote(QLabel* label);
    void ShowFontName();
    void btnFontNameClick();
    QFrame* CreateColorPanel(const char* name, const QRect& geometry);
    void DescribeColorPanels();
    QLabel* CreateLabel(const char* name, const QString& caption, const QRect& geometry);
    void FormCreate();
    void pnlColorClick(QFrame* panel);

    karbules::TDesktop& FDesktop;
    QFrame* FPressedPanel = nullptr;

    QFrame* Bevel1 = nullptr;
    QCheckBox* cbKarbulesPondered = nullptr;
    QCheckBox* cbStartWithWindows = nullptr;
    QCheckBox* cbNotifyAtLogin = nullptr;
    QLabel* lblDelay = nullptr;
    TNumberEdit* edDelay = nullptr;
    QLabel* lblBgColor = nullptr;
    QFrame* pnlBgColor = nullptr;
    QLabel* lblFontColor = nullptr;
    QFrame* pnlFontColor = nullptr;
    QLabel* lblBarBgColor = nullptr;
    QFrame* pnlBarBgColor = nullptr;
    QLabel* lblBarFontColor = nullptr;
    QFrame* pnlBarFontColor = nullptr;
    QLabel* lblInactiveColor = nullptr;
    QFrame* pnlBarInactiveColor = nullptr;
    QFrame* Bevel2 = nullptr;
    QLabel* lblShowEvery = nullptr;
    TNumberEdit* edShowEvery = nullptr;
    QLabel* lblFontName = nullptr;
    QPushButton* btnFontName = nullptr;
    QCheckBox* cbFollowColorScheme = nullptr;
    QCheckBox* cbTrayIcon = nullptr;
    QCheckBox* cbKeepRunningInTray = nullptr;
    QString FFontName;
    QWidget* FLastInTabOrder = nullptr; // the last note added, if any
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};

// Why "Always on top" is disabled where the desktop keeps no window on top.
QString StayOnTopUnavailableText();
// Why the tray options are disabled where the desktop has no tray.
QString TrayUnavailableText();

// Shows the dialog modally; returns its result (QDialog::Accepted or Rejected).
using TOptionsRunner = std::function<int(TfOptions&)>;

// Creates the dialog owned by `owner`, fills it from the record, runs it
// through the desktop (RunDialog) and on OK writes the controls back into the
// record. The dialog is freed however it ends. True on OK.
bool EditOptions(QWidget* owner, karbules::TDesktop& desktop, karbules::TSettings& settings);

// The same, with the modal run handed in, so that tests can drive the dialog.
bool EditOptions(QWidget* owner, karbules::TDesktop& desktop, karbules::TSettings& settings,
                 const TOptionsRunner& run);
