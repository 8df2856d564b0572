#pragma once

#include "ui/SearchResults.h"
#include "ui/SearchWorker.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;

// "Search collections": an extended regular expression (as karbules-cli -m
// takes it) looked for in every selected karbule file. The matches are
// listed with their first line and their file as they are found, with a
// count and the progress; Stop ends a long search. Choosing a match asks the
// main window to show it. The search runs on a thread of its own
// (TSearchWorker), so the windows answer meanwhile. Modeless and kept by
// the main window: closing it stops the search and keeps what was found.
class TSearchDialog : public QDialog {
    Q_OBJECT

public:
    // filesToSearch gives the karbule files at the start of each search.
    TSearchDialog(QWidget* owner, std::function<std::vector<std::string>()> filesToSearch);
    ~TSearchDialog() override;

signals:
    void ShowKarbule(const TSearchResults::TPlace& place);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void LayOut();
    void btnSearchClick();
    void btnStopClick();
    void btnShowClick();
    void Begin(std::vector<std::string> files, const karbules::TSearchQuery& query);
    void CannotSearch(const QString& reason);
    void Found(const QList<TFoundKarbule>& batch);
    void Progress(qint64 done, qint64 total);
    void FileFailed(const QString& karbuleFile, const QString& reason);
    void Finished(bool stopped);
    void ShowCount();
    void UpdateButtons();

    std::function<std::vector<std::string>()> FFilesToSearch;
    TSearchResults* FResults = nullptr;
    std::unique_ptr<TSearchWorker> FWorker;
    int FGeneration = 0; // of the search whose signals count
    enum class TState { Idle, Searching, Done, Stopped };
    TState FState = TState::Idle;
    qint64 FCount = 0;
    QStringList FFailures;

    QLabel* lblPattern = nullptr;
    QLineEdit* edPattern = nullptr;
    QCheckBox* cbIgnoreCase = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnStop = nullptr;
    QTreeView* lvMatches = nullptr;
    QProgressBar* pbProgress = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnShow = nullptr;
    QPushButton* btnClose = nullptr;
};
