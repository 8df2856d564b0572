#pragma once

#include "platform/Desktop.h"

#include <QMessageBox>
#include <QUrl>
#include <memory>

class QColorDialog;
class QFileDialog;

namespace karbules {

// The real desktop: Qt's dialogs and message boxes, the desktop's programs
// for files and addresses, and the per-user autostart entry.
class TQtDesktop : public TDesktop {
public:
    TMsgAnswer MessageBox(QWidget* owner, const QString& caption, const QString& text,
                          TMsgIcon icon, TMsgButtons buttons) override;
    std::optional<QStringList> OpenFiles(QWidget* owner,
                                         const TOpenDialogRequest& request) override;
    std::optional<QString> SaveFile(QWidget* owner, const TSaveDialogRequest& request) override;
    std::optional<QString> ChooseFolder(QWidget* owner, const QString& title) override;
    int RunDialog(QDialog& dialog) override;
    std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) override;
    void SetCustomColor(int index, const QColor& color) override;
    QColor CustomColor(int index) const override;
    bool OpenUrl(const QString& url) override;
    bool StartTextEditor(const QString& path) override;
    void WriteAutostart(const QString& executablePath, bool notify) override;
    void RemoveAutostart() override;
    QColor SystemColor(TSystemColor which) const override;
    bool CanStayOnTop() const override;
    bool CanPlaceWindows() const override;
    QList<QRect> ScreenAreas() const override;
    bool CanRestoreWindows() const override;
    std::optional<QFont> ChooseFont(QWidget* owner, const QFont& initial) override;
    void Notify(const QString& summary, const QString& body) override;
    TTicker& Ticker() override { return FTicker; }
    TTray& Tray() override { return FTray; }
    TColorSchemeWatch& ColorScheme() override { return FColorScheme; }

private:
    TQtTicker FTicker;
    TQtTray FTray;
    TPortalColorScheme FColorScheme;
};

// The pieces of TQtDesktop that can be checked without running a modal loop.

// Message texts break lines with CR, as in "The file\r<path>\r...".
QString MessageBoxText(const QString& text);
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& caption,
                                            const QString& text, TMsgIcon icon,
                                            TMsgButtons buttons);
TMsgAnswer AnswerOf(QMessageBox::StandardButton clicked, TMsgButtons buttons);

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* owner, const TOpenDialogRequest& request);
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* owner, const TSaveDialogRequest& request);
std::unique_ptr<QColorDialog> MakeColorDialog(QWidget* owner, const QColor& initial);

// What OpenUrl hands to the desktop: "mailto:", "http:", "https:" and "file:"
// strings as addresses, anything else as a local path (made absolute against
// the current folder). An empty string gives an invalid QUrl.
QUrl UrlToOpen(const QString& target);

// The plain-text editors tried, in this order.
QStringList TextEditorCandidates();
// The first candidate found as an executable on searchPaths (the PATH when
// empty); empty when none is there.
QString FindTextEditor(const QStringList& candidates, const QStringList& searchPaths = {});

} // namespace karbules
