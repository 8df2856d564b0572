#pragma once

#include "format/StringList.h"
#include "ui/ByteText.h"

#include <QList>
#include <cstdint>
#include <string>

class QColor;
class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;
class TTextZoom;

// The main window's text area ("mmKarbule", read-only, on the panel
// "pnlBack") with the status line ("lblStatus" on "pnlStatus") below it.
// It shows what the window's session records as shown, and keeps the
// bytes' way back for every line; what was shown before is the session's.
class TKarbuleArea {
public:
    // textSize is the stored text size, which the zoom changes where it lies.
    TKarbuleArea(QWidget& window, std::int32_t& textSize);

    QPlainTextEdit& Text() const { return *mmKarbule; }

    // A karbule of karbuleFile in place of the shown text; the status line
    // says where it came from.
    void ShowNew(const karbules::TStringList& lines, const std::string& karbuleFile);
    void ShowLines(const karbules::TStringList& lines);

    // The displayed lines, each with the encoding of the hard line it is part of.
    TShownLines ShownLines() const;
    // The same as bytes, one displayed line a line: the shown text as it
    // stands on the screen, which "Show previous karbule" brings back.
    karbules::TStringList LaidOutLines() const;
    // The whole text as bytes, each hard line in its own encoding, CR LF between.
    std::string ShownBytes() const;

    void SetStatus(const QString& text);
    // Paints the text and the status line now, not when the loop next runs.
    void PaintNow();

    // The stored text size, which Ctrl with plus, minus, 0 or the wheel changes.
    int TextSize() const;
    void SetTextSize(int size);

    // The text's font family, at the size it has; empty: the default.
    void SetFontName(const QString& family);

    void SetColors(const QColor& text, const QColor& background, const QColor& statusBackground);

private:
    void Describe();

    QWidget* pnlBack = nullptr;
    QPlainTextEdit* mmKarbule = nullptr;
    QWidget* pnlStatus = nullptr;
    QLabel* lblStatus = nullptr;
    TTextZoom* FTextZoom = nullptr;

    QList<TTextEncoding> FShownEncodings; // one for each hard line shown
};
