#pragma once

#include "platform/ColorScheme.h"
#include "platform/Ticker.h"
#include "platform/Tray.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

namespace karbules {

enum class TMsgIcon { Information, Warning, Error, Question };
enum class TMsgButtons { Ok, YesNo };
enum class TMsgAnswer { Ok, Yes, No };

// The open dialog: existing files only, several at once.
struct TOpenDialogRequest {
    QString Title;
    QString Filter;   // "Description|pattern|Description|pattern", as stored
    QString FileName; // proposed in the name field; may be empty
    QString InitialFolder = QStringLiteral(".");
};

// The save dialog: asks before replacing, adds DefaultSuffix to a bare name.
struct TSaveDialogRequest {
    QString Title; // empty: the desktop's own title
    QString Filter;
    QString FileName; // the file chosen last time, or empty
    QString DefaultSuffix = QStringLiteral("txt");
    QString InitialFolder = QStringLiteral(".");
};

// The system colours the windows ask for, after the desktop's palette.
// The colour dialog's custom slots.
constexpr int CustomColorCount = 16;

enum class TSystemColor {
    Window,        // Base
    WindowText,    // Text
    BtnFace,       // Button
    BtnText,       // ButtonText
    Highlight,     // Highlight
    HighlightText, // HighlightedText
    ActiveCaption, // Highlight
    CaptionText,   // HighlightedText
    AppWorkspace,  // Dark
};

// Everything the windows ask of the desktop. The program talks to the
// desktop only through this, so that tests can answer every modal question.
class TDesktop {
public:
    virtual ~TDesktop() = default;

    virtual TMsgAnswer MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                  TMsgIcon icon, TMsgButtons buttons) = 0;

    // Full paths in the dialog's order; nothing when cancelled.
    virtual std::optional<QStringList> OpenFiles(QWidget* owner,
                                                 const TOpenDialogRequest& request) = 0;
    virtual std::optional<QString> SaveFile(QWidget* owner, const TSaveDialogRequest& request) = 0;
    // A folder dialog; nothing when cancelled.
    virtual std::optional<QString> ChooseFolder(QWidget* owner, const QString& title) = 0;
    // Runs one of the program's own dialogs (Options) modally and returns
    // its result, QDialog::Accepted or QDialog::Rejected.
    virtual int RunDialog(QDialog& dialog) = 0;

    // The colour dialog with its 16 custom slots (0..15; Qt's index i sits at
    // row i % 2, column i / 2, so slots A..H are 0, 2, .., 14 and I..P are 1, 3, .., 15).
    virtual std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) = 0;
    virtual void SetCustomColor(int index, const QColor& color) = 0;
    virtual QColor CustomColor(int index) const = 0;

    // Opens a file, a mailto: or a web address with the desktop's program.
    // False when nothing could be started.
    virtual bool OpenUrl(const QString& url) = 0;
    // Starts the plain-text editor with path as its one argument, no shell.
    virtual bool StartTextEditor(const QString& path) = 0;

    // The per-user autostart entry that starts executablePath with "-delay"
    // (and "--notify" when notify is set); both throw EKarbuleError when the
    // entry cannot be written or removed. Removing a missing entry is no error.
    virtual void WriteAutostart(const QString& executablePath, bool notify) = 0;
    virtual void RemoveAutostart() = 0;

    virtual QColor SystemColor(TSystemColor which) const = 0;

    // Whether the desktop lets a program keep its window above the others
    // (X11 does, Wayland does not).
    virtual bool CanStayOnTop() const { return true; }
    // Whether a program may place its own window (X11 lets it; Wayland moves
    // a window only when the program hands a drag over to the compositor).
    virtual bool CanPlaceWindows() const { return true; }
    // The screens' areas a window may use, in screen pixels: where a stored
    // window place is still worth going back to.
    virtual QList<QRect> ScreenAreas() const = 0;
    // Whether a program may bring its own minimised window back and raise it
    // (X11 lets it; on Wayland only a window mapped afresh comes back).
    virtual bool CanRestoreWindows() const { return true; }

    // The font dialog; nothing when cancelled.
    virtual std::optional<QFont> ChooseFont(QWidget* owner, const QFont& initial) = 0;
    // A message outside any window: the desktop's notification service, or
    // a balloon of the tray icon. Throws EKarbuleError when nothing took it.
    virtual void Notify(const QString& summary, const QString& body) = 0;
    // The clock that brings a karbule every few minutes.
    virtual TTicker& Ticker() = 0;
    virtual TTray& Tray() = 0;
    virtual TColorSchemeWatch& ColorScheme() = 0;
};

} // namespace karbules
