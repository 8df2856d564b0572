#pragma once

#include "ByteText.h"
#include "Desktop.h"
#include "FileList.h"
#include "FindText.h"
#include "Options.h"
#include "Picking.h"
#include "Random.h"
#include "Settings.h"
#include "SettingsLock.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class TFindDialog;
class TTextZoom;

// The line that holds the memo's selection start and the column of the
// selection start in it, both from 0, over the displayed lines (a wrap
// starts a new line).
TCaretPosition GetCaretLineCol(const QPlainTextEdit& memo);

// The main window: a bar of menu buttons, the text area that shows the
// current karbule and the status line. Every command runs inside the error
// guard, so a failure ends that command in the error box and the window
// goes on.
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

    void ShowRandomKarbule();
    // Selects the next match of the find text after the selection start of
    // the text area, or says "Not found"; never wraps to the top.
    void FindNext();
    void SetStayOnTop(bool value);
    void SetTerminalStyle(bool value);
    void ApplyColors();

    QString IniFileName() const { return FIniFileName; }
    QString FavoritesFile() const { return FFavoritesFile; }
    karbules::TSettings& Settings() { return FSettings; }
    const karbules::TFileList& FileList() const { return FFileList; }
    const QStringList& PreviousLines() const { return FPreviousLines.Lines; }
    QMenu* Popup(int tag) const;

    // The program whose autostart entry is written at the end; the running
    // executable unless set.
    void SetExecutablePath(const QString& path) { FExecutablePath = path; }
    // How the Options dialog is run; tests drive it through this.
    void SetOptionsRunner(TOptionsRunner run) { FOptionsRunner = std::move(run); }

public slots:
    void AppActivate();
    void AppDeactivate();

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

public:
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class TFileDialogTopmost;

    void CreateControls();
    void CreateBar();
    void DescribeControls();
    void CreateMenus();
    QMenu* CreatePopup(const char* name);
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                     void (TfMain::*handler)());
    void AddSeparator(QMenu* menu, const char* name);
    QToolButton* CreateMenuButton(const char* name, const QString& caption, int tag, int width);
    void LayoutBar();

    void FormCreate();
    void FormShow();
    void LoadSettings();
    void OfferStayOnTop();
    void ReplaceWindowFlags(Qt::WindowFlags flags);
    Qt::WindowFlags WantedWindowFlags(bool topmost, bool terminal) const;

    void SetBarColor(const QColor& color);
    bool ApplicationActive() const;
    std::optional<QStringList> RunSelectDialog(const QString& title, const QString& filter,
                                               const QString& fileName);
    void btnMenuClick(QToolButton* button);
    bool FormKeyDown(QObject* watched, QEvent* event);
    void PressMnemonic(int qtKey);
    void btnBigSeparatorMouseDown(const QPoint& screenPos);
    void btnBigSeparatorMouseMove(const QPoint& screenPos);
    void btnBigSeparatorMouseUp();
    void mmKarbuleChange();
    void dlgFindFind();
    TFindDialog* FindDialog();
    void StorePendingProgress();
    void AppStateChanged(Qt::ApplicationState state);

    void ShowLines(const TShownLines& lines);
    TShownLines ShownLines() const;
    std::string ShownBytes() const;
    void SetStatus(const QString& text);
    QColor SystemColor(karbules::TSystemColor which) const;
    karbules::TStoredOptions CurrentOptions() const;

    karbules::TDesktop& FDesktop;
    karbules::TRandom& FRandom;

    QString FFavoritesFile;
    QString FIniFileName;
    std::int32_t DragX = 0;
    std::int32_t DragY = 0;
    std::int32_t DragLastX = 0;
    std::int32_t DragLastY = 0;
    karbules::TSettings FSettings;

    karbules::TFileList FFileList;
    // The settings file as this window last read or wrote it.
    karbules::TFileStamp FSettingsStamp;
    void ReloadFileListIfChanged(const std::string& iniFileName);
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
