#pragma once

#include "ByteText.h"
#include "Desktop.h"
#include "FileList.h"
#include "Options.h"
#include "Picking.h"
#include "Random.h"
#include "Settings.h"
#include "SettingsLock.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TFindDialog;
class TTextZoom;

// The main window: a bar of menu buttons, the text area that shows the
// current karbule and the status line. Every command runs inside the error
// guard, so a failure ends that command in the error box and the window
// goes on.
//
// The class is defined over several files: Main.cpp (start, end, text
// area), MainBar.cpp (the bar and its menus), MainKeys.cpp (keys and the
// mouse on the bar), MainLook.cpp (window flags and colours),
// MainCommands.cpp and MainFileCommands.cpp (what the menu items do).
class TfMain : public QWidget {
    Q_OBJECT

public:
    // Creating the window loads the settings, applies the look and shows the
    // first karbule (or the notice that no files are selected).
    TfMain(karbules::TDesktop& desktop, karbules::TRandom& random, QString iniFileName,
           QWidget* parent = nullptr);
    ~TfMain() override;

    // Writes the options back and sets or removes the autostart entry. The
    // entry routine calls it once, after the message loop has ended.
    void FormDestroy();

    void ApplyColors();

    QString FavoritesFile() const { return FFavoritesFile; }
    karbules::TSettings& Settings() { return FSettings; }
    const karbules::TFileList& FileList() const { return FFileList; }
    const QStringList& PreviousLines() const { return FPreviousLines.Lines; }

    // The program whose autostart entry is written at the end; the running
    // executable unless set.
    void SetExecutablePath(const QString& path) { FExecutablePath = path; }
    // How the Options dialog is run; tests drive it through this.
    void SetOptionsRunner(TOptionsRunner run) { FOptionsRunner = std::move(run); }

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class TFileDialogTopmost;

    // The bar's items are all this high.
    static constexpr int BarItemHeight = 18;

    // Construction of the controls, the bar and its menus.
    void CreateControls();
    void CreateBar();
    void DescribeControls();
    void CreateMenus();
    QMenu* CreatePopup(const char* name, QToolButton* button);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     void (TfMain::*command)());
    void AddSeparator(QMenu* menu, const char* name);
    QToolButton* CreateMenuButton(const char* name, const QString& caption, int width);
    void LayoutBar();
    void PopUnder(QToolButton* button, QMenu* menu);

    // Connects a command to a signal; the command runs inside the error
    // guard, the one place every action, bar button and the Find dialog
    // reach it through.
    template <typename TSender, typename TSignal>
    void ConnectGuarded(TSender* sender, TSignal signal, std::function<void()> command) {
        connect(sender, signal, this,
                [this, command = std::move(command)] { RunCommand(command); });
    }
    template <typename TSender, typename TSignal>
    void ConnectGuarded(TSender* sender, TSignal signal, void (TfMain::*command)()) {
        ConnectGuarded(sender, signal,
                       std::function<void()>([this, command] { (this->*command)(); }));
    }
    void RunCommand(const std::function<void()>& command);

    // Start and end.
    void FormCreate();
    void FormShow();
    void LoadSettings();
    void OfferStayOnTop();
    karbules::TStoredOptions CurrentOptions() const;

    // The look: window flags and colours.
    void SetStayOnTop(bool value);
    void SetTerminalStyle(bool value);
    void ReplaceWindowFlags(Qt::WindowFlags flags);
    Qt::WindowFlags WantedWindowFlags(bool topmost, bool terminal) const;
    void SetBarColor(const QColor& color);
    bool ApplicationActive() const;
    QColor SystemColor(karbules::TSystemColor which) const;
    void AppStateChanged(Qt::ApplicationState state);
    void AppActivate();
    void AppDeactivate();

    // Keys and the mouse on the bar.
    bool FormKeyDown(QObject* watched, QEvent* event);
    void PressMnemonic(int qtKey);
    void btnBigSeparatorMouseDown(const QPoint& screenPos);
    void btnBigSeparatorMouseMove(const QPoint& screenPos);
    void btnBigSeparatorMouseUp();

    // The text area and the status line.
    void ShowLines(const TShownLines& lines);
    TShownLines ShownLines() const;
    std::string ShownBytes() const;
    void SetStatus(const QString& text);
    void mmKarbuleChange();

    // The karbules.
    void ShowRandomKarbule();
    void ReloadFileListIfChanged(const std::string& iniFileName);
    void StorePendingProgress();

    // Find: selects the next match of the find text after the selection
    // start of the text area, or says "Not found"; never wraps to the top.
    TFindDialog* FindDialog();
    void FindNext();

    std::optional<QStringList> RunSelectDialog(const QString& title, const QString& filter,
                                               const QString& fileName);

    // The commands of the bar buttons and menu items.
    void btnMinimizeClick();
    void btnCloseClick();
    void mnExitClick();
    void mnSaveKarbuleClick();
    void mnCreateIndexesClick();
    void mnSelectKarbuleFileClick();
    void mnAddCollectionsClick();
    void mnCopyClick();
    void mnSelectAllClick();
    void mnFindClick();
    void mnSearchAgainClick();
    void mnShowAnotherClick();
    void MnShowPreviousClick();
    void mnAppendKarbuleClick();
    void mnShowFavoritesClick();
    void mnEditFavoritesClick();
    void mnResetKarbulesClick();
    void mnAlwaysOnTopClick();
    void mnTerminalStyleClick();
    void mnSelectFavoritesFileClick();
    void mnOptionsClick();
    void mnViewReadmeClick();
    void mnAboutClick();

    karbules::TDesktop& FDesktop;
    karbules::TRandom& FRandom;

    QString FFavoritesFile;
    QString FIniFileName;
    std::int32_t FDragX = 0;
    std::int32_t FDragY = 0;
    std::int32_t FDragLastX = 0;
    std::int32_t FDragLastY = 0;
    karbules::TSettings FSettings;

    karbules::TFileList FFileList;
    // The settings file as this window last read or wrote it.
    karbules::TFileStamp FSettingsStamp;
    TShownLines FPreviousLines;
    QList<TTextEncoding> FShownEncodings; // one for each hard line shown
    QString FSaveFileName;
    QString FExecutablePath;
    TOptionsRunner FOptionsRunner;
    bool FDragging = false;
    bool FSystemMove = false;
    bool FShownOnce = false;
    bool FStoredAlwaysOnTop = true; // while the desktop keeps no window on top
    // The progress of the pick made before the window was first painted,
    // saved once it has been (see StorePendingProgress).
    std::optional<karbules::TPickResult> FPendingProgress;
    // The settings lock of that pick, held until its progress is saved.
    std::unique_ptr<karbules::TSettingsLock> FPendingLock;

    QWidget* ToolBar = nullptr;
    QLabel* imgIcon = nullptr;
    QToolButton* btnFile = nullptr;
    QToolButton* btnEdit = nullptr;
    QToolButton* btnKarbules = nullptr;
    QToolButton* btnOptions = nullptr;
    QToolButton* btnHelp = nullptr;
    QWidget* btnBigSeparator = nullptr;
    QToolButton* btnMinimize = nullptr;
    QToolButton* btnClose = nullptr;
    QWidget* pnlBack = nullptr;
    QPlainTextEdit* mmKarbule = nullptr;
    QWidget* pnlStatus = nullptr;
    QLabel* lblStatus = nullptr;

    TFindDialog* dlgFind = nullptr;
    TTextZoom* FTextZoom = nullptr;

    QMenu* PopupFile = nullptr;
    QMenu* PopupEdit = nullptr;
    QMenu* PopupKarbules = nullptr;
    QMenu* PopupOptions = nullptr;
    QMenu* PopupHelp = nullptr;
    QAction* mnCopy = nullptr;
    QAction* mnAlwaysOnTop = nullptr;
    QAction* mnTerminalStyle = nullptr;
};
