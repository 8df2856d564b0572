#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The main window's modeless find dialog: one field for the find text and
// the buttons "Find Next" and "Cancel". It only asks for the next match; the
// main window does the searching. Closing hides it, so the find text lasts
// as long as the window that owns the dialog.
class TFindDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int MaxFindTextLength = 255;

    explicit TFindDialog(QWidget* owner);

    QString FindText() const;

signals:
    // The user asked for the next match of FindText(), never an empty one.
    void Find();

private:
    void edFindTextChange();
    void btnFindNextClick();

    QLineEdit* edFindText = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnCancel = nullptr;
};
