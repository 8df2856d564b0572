#pragma once

#include "ui/ByteText.h"

#include <QList>
#include <string>

class QColor;
class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;
class TTextZoom;

// The main window's text area ("mmKarbule", read-only, on the panel
// "pnlBack") with the status line ("lblStatus" on "pnlStatus") below it.
// It keeps the bytes' way back for every line it shows, and the text shown
// before, which "Show previous karbule" brings back.
class TKarbuleArea {
public:
    explicit TKarbuleArea(QWidget& window);

    QPlainTextEdit& Text() const { return *mmKarbule; }

    // A karbule of karbuleFile in place of the shown text, which becomes the
    // previous one; the status line says where it came from.
    void ShowNew(const TShownLines& lines, const std::string& karbuleFile);
    // The text area emptied, the shown text becoming the previous one.
    void ClearForNew();
    void ShowLines(const TShownLines& lines);
    // The previous text and the shown one change places.
    void SwapWithPrevious();

    // The displayed lines, each with the encoding of the hard line it is part of.
    TShownLines ShownLines() const;
    // The whole text as bytes, each hard line in its own encoding, CR LF between.
    std::string ShownBytes() const;

    void SetStatus(const QString& text);
    // Paints the text and the status line now, not when the loop next runs.
    void PaintNow();

    // The stored text size, which Ctrl with plus, minus, 0 or the wheel changes.
    int TextSize() const;
    void SetTextSize(int size);

    void SetColors(const QColor& text, const QColor& background, const QColor& statusBackground);

private:
    void Describe();

    QWidget* pnlBack = nullptr;
    QPlainTextEdit* mmKarbule = nullptr;
    QWidget* pnlStatus = nullptr;
    QLabel* lblStatus = nullptr;
    TTextZoom* FTextZoom = nullptr;

    QList<TTextEncoding> FShownEncodings; // one for each hard line shown
    TShownLines FPreviousLines;
};
