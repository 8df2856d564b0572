#pragma once

#include "pick/Random.h"
#include "platform/Desktop.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace karbules {
class TSession;
}
class QWidget;
class TKarbuleArea;
class TMainLook;

// The main window's commands on the karbules and their files: the next and
// the previous karbule, the reset of the walk, and the file commands that
// index, select and add karbule files. What they read or write goes
// through the window's session.
class TKarbuleCommands : public QObject {
    Q_OBJECT

public:
    TKarbuleCommands(QWidget& window, karbules::TDesktop& desktop, karbules::TRandom& random,
                     karbules::TSession& session, TKarbuleArea& area, TMainLook& look);

    // Shows the next karbule, or says that no files are selected. Its walk
    // is stored once it is painted: at once in a shown window, else after
    // the window's first paint.
    void ShowRandomKarbule();

    // The next karbule as a notification, for a window nobody sees; it is
    // also shown in the window, for when the user comes back. Nothing
    // selected, or no service to take it, ends in the status line: no box
    // comes up on an unseen window.
    void NotifyRandomKarbule();

    void mnShowAnotherClick();
    void mnShowPreviousClick();
    void mnResetKarbulesClick();
    void mnCreateIndexesClick();
    void mnSelectKarbuleFileClick();
    void mnAddCollectionsClick();

protected:
    // The first paint of the text area, for a pick made before it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StoreAfterFirstPaint();
    void StorePendingGuarded();
    std::optional<QStringList> RunSelectDialog(const QString& title, const QString& filter);

    QWidget& FWindow;
    karbules::TDesktop& FDesktop;
    karbules::TRandom& FRandom;
    karbules::TSession& FSession;
    TKarbuleArea& FArea;
    TMainLook& FLook;
    bool FAwaitingPaint = false;
};
