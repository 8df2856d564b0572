#pragma once

#include "platform/Desktop.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The About box: the program's name, version and maker, with the maker's
// e-mail and web address as links, opened by a click or, once Tab has
// reached them, by Enter or Space.
class TfAbout : public QDialog {
    Q_OBJECT

public:
    TfAbout(QWidget* owner, karbules::TDesktop& desktop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    QLabel* CreateLabel(const char* name, const QString& text, const QPoint& place);
    QLabel* CreateWrappingLabel(const char* name, const QString& text, const QRect& place);
    QLineEdit* CreateLink(const char* name, const QString& text, const QRect& place);
    void DescribeLinks();
    void KeepCaptionsOffTheLinks();
    void FormCreate();
    void edEmailClick();
    void edWWWClick();

    karbules::TDesktop& FDesktop;

    QFrame* Bevel = nullptr;
    QLabel* imgIcon = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblAuthor = nullptr;
    QLabel* lblEmail = nullptr;
    QLineEdit* edEmail = nullptr;
    QLabel* lblWWW = nullptr;
    QLineEdit* edWWW = nullptr;
    QLabel* lblSendEMail = nullptr;
    QLabel* lblInfo = nullptr;
    QLabel* lblResponsibility = nullptr;
    QPushButton* btnOK = nullptr;
};

// "Version %d.%.2d%s": the minor number with at least two digits.
QString VersionText(int major, int minor, const QString& suffix);

// Creates the About box owned by owner, shows it modally and releases it.
void ShowAboutBox(QWidget* owner, karbules::TDesktop& desktop);
