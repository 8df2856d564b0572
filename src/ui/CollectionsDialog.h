#pragma once

#include "platform/Desktop.h"
#include "session/CollectionsView.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMainLook;

// The Collections dialog: the selected karbule files with their number of
// karbules, their chance of being picked and how far their walk has come,
// a file that is missing or cannot be read marked with the reason. From it
// files or a folder are added, chosen files removed, the walks of the
// chosen files or of all reset and a file's folder opened. Every change
// goes through the window's session, under the settings lock, and the
// list is read again after it.
class TfCollections : public QDialog {
    Q_OBJECT

public:
    // The chances are weighed as the session's options say. look, when
    // given, is taken out of the topmost layer while a file dialog is open.
    TfCollections(QWidget* owner, karbules::TDesktop& desktop, karbules::TSession& session,
                  TMainLook* look);

    // Reads the selection again and shows it, keeping the chosen files
    // chosen where they still are.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ExplainHeadings();
    QPushButton* CreateButton(const char* name, const QString& caption);
    void ShowView(const karbules::TCollectionsView& view);
    static QString SummaryText(const karbules::TCollectionsView& view);
    static QString PercentText(double share);
    void ShowResult(const QString& text);
    QTreeWidgetItem* CreateRow(const karbules::TCollectionRow& row);
    void ChosenChanged();
    // The chosen rows' files of a role (IndexFileRole, KarbuleFileRole), in
    // the list's order.
    QStringList ChosenFiles(int role) const;
    // Runs a change inside the error guard and shows the list as it then is,
    // also when the change failed.
    void Change(const std::function<void()>& work);
    bool Confirm(const QString& question);

    void btnAddFilesClick();
    void btnAddFolderClick();
    void AddPaths(const QStringList& paths);
    void btnRemoveClick();
    void btnResetChosenClick();
    void btnResetAllClick();
    void btnOpenFolderClick();

    karbules::TDesktop& FDesktop;
    karbules::TSession& FSession;
    TMainLook* FLook;

    QLabel* lblSummary = nullptr;
    QTreeWidget* lvFiles = nullptr;
    QLabel* lblResult = nullptr;
    QPushButton* btnAddFiles = nullptr;
    QPushButton* btnAddFolder = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnResetChosen = nullptr;
    QPushButton* btnResetAll = nullptr;
    QPushButton* btnOpenFolder = nullptr;
    QPushButton* btnClose = nullptr;
};

// Creates the dialog owned by `owner`, runs it through the desktop
// (RunDialog) and frees it however it ends.
void ShowCollections(QWidget* owner, karbules::TDesktop& desktop, karbules::TSession& session,
                     TMainLook* look);
