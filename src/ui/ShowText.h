#pragma once

#include "platform/Desktop.h"

#include <QDialog>
#include <cstdint>

class QPlainTextEdit;
class QPushButton;
class TTextZoom;

// The read-only text viewer: one text file, wrapped, scrolling vertically.
class TfShowText : public QDialog {
    Q_OBJECT

public:
    explicit TfShowText(QWidget* owner);

    // Loads the whole file as lines (CR LF, CR or LF end one). False when the
    // file cannot be opened, with the reason in OpenError(); other failures
    // throw EKarbuleError.
    bool LoadFile(const QString& fileName);
    // Why the last LoadFile could not open its file ("not a regular file",
    // the system's reason, ...).
    const QString& OpenError() const { return FOpenError; }

    // The text size as stored (the viewer shows it a pixel larger).
    int TextSize() const;
    void SetTextSize(int size);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* mmText = nullptr;
    QPushButton* btnClose = nullptr;
    std::int32_t FTextSize;
    TTextZoom* FTextZoom = nullptr;
    QString FOpenError;
};

// Creates the viewer owned by owner with the given caption, shows fileName
// in it modally and releases it. A file that cannot be opened gives the
// "Error" box instead, once the viewer is gone, with the reason after the
// path; any other failure is thrown
// (EKarbuleError) for the caller's error report. With textSize, the text
// opens at that size and the size the user leaves it at is given back.
void ShowTextFile(QWidget* owner, karbules::TDesktop& desktop, const QString& caption,
                  const QString& fileName, int* textSize = nullptr);
