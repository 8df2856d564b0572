/*
 * Carries out the program's desktop requests with Qt. A dialog request goes through a Make
 * function, which only builds the dialog, and then through a TQtDesktop method, which runs it
 * modally and turns a cancelled one into nullopt. Opening an address and starting an editor split
 * the same way: a free function chooses the target, the method launches it. Autostart and
 * notifications are passed on to their own helpers. The methods here keep no state of their own
 * between calls; the custom colours live in Qt's own table, shared by its colour dialogs.
 */
#include "platform/QtDesktop.h"

#include "os/ProcessEnd.h"
#include "platform/AutostartEntry.h"
#include "platform/DialogFilter.h"
#include "platform/Notifier.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>

namespace karbules {

namespace {

// With no default label, a compiler can warn when a new TMsgIcon value has no case here; until it
// gets one, such a value shows a box without an icon.
QMessageBox::Icon QtIcon(TMsgIcon icon) {
    switch (icon) {
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// QPalette has no roles for title bars, so the caption colours share those of the selection.
// TSystemColor::Window is the background behind text, hence Base; QPalette::Window is only the
// fallback for a value without a case.
QPalette::ColorRole PaletteRole(TSystemColor which) {
    switch (which) {
    case TSystemColor::Window:
        return QPalette::Base;
    case TSystemColor::WindowText:
        return QPalette::Text;
    case TSystemColor::BtnFace:
        return QPalette::Button;
    case TSystemColor::BtnText:
        return QPalette::ButtonText;
    case TSystemColor::Highlight:
    case TSystemColor::ActiveCaption:
        return QPalette::Highlight;
    case TSystemColor::HighlightText:
    case TSystemColor::CaptionText:
        return QPalette::HighlightedText;
    case TSystemColor::AppWorkspace:
        return QPalette::Dark;
    }
    return QPalette::Window;
}

void ApplyFilter(QFileDialog& dialog, const QString& filter) {
    const QStringList filters = ToQtNameFilters(filter);
    // With no usable filter the dialog keeps its own default and lists every file.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
}

// Wayland leaves the stacking and the place of windows to the compositor.
bool OnWayland() {
    // A prefix test, because the platform plugin may be called "wayland" or something longer, such
    // as "wayland-egl".
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool HasScheme(const QString& target, const char* scheme) {
    return target.startsWith(QLatin1String(scheme), Qt::CaseInsensitive);
}

} // namespace

QString MessageBoxText(const QString& text) {
    QString result = text;
    // The pairs go first: "a\r\nb" becomes "a\nb". With single CRs replaced first it would become
    // "a\n\nb", an extra blank line.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// The box is built but not run. The caller owns it although it also has a Qt parent, so it must be
// destroyed before the owner is; its destructor then takes it off the owner's list of children.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* owner, const QString& caption,
                                            const QString& text, TMsgIcon icon,
                                            TMsgButtons buttons) {
    const auto qtButtons = buttons == TMsgButtons::YesNo
                               ? QMessageBox::Yes | QMessageBox::No
                               : QMessageBox::StandardButtons(QMessageBox::Ok);
    auto box = std::make_unique<QMessageBox>(QtIcon(icon), caption, MessageBoxText(text), qtButtons,
                                             owner);
    // Paths and karbule text are shown as written, never read as markup.
    box->setTextFormat(Qt::PlainText);
    if (buttons == TMsgButtons::YesNo) {
        // Enter answers Yes, while Esc or closing the window answers No. A box with a lone OK
        // button needs neither setting, as Qt takes that button for both.
        box->setDefaultButton(QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
    }
    return box;
}

// Everything but a click on Yes counts as No, including NoButton, so a question that ends without
// a clear answer never agrees to anything.
TMsgAnswer AnswerOf(QMessageBox::StandardButton clicked, TMsgButtons buttons) {
    if (buttons == TMsgButtons::Ok) return TMsgAnswer::Ok;
    return clicked == QMessageBox::Yes ? TMsgAnswer::Yes : TMsgAnswer::No;
}

std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* owner, const TOpenDialogRequest& request) {
    auto dialog = std::make_unique<QFileDialog>(owner, request.Title, request.InitialFolder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFiles lets the user pick several files at once, which is why OpenFiles returns a
    // list.
    dialog->setFileMode(QFileDialog::ExistingFiles);
    ApplyFilter(*dialog, request.Filter);
    if (!request.FileName.isEmpty()) dialog->selectFile(request.FileName);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* owner, const TSaveDialogRequest& request) {
    // An empty caption leaves the dialog its own title.
    auto dialog = std::make_unique<QFileDialog>(owner, QString(), request.InitialFolder);
    if (!request.Title.isEmpty()) dialog->setWindowTitle(request.Title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The dialog itself asks before an existing file is replaced, so SaveFile returns a name the
    // user has already confirmed.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    // Added to a name typed without a suffix: with "txt", "notes" comes back as "notes.txt". An
    // empty suffix adds nothing.
    dialog->setDefaultSuffix(request.DefaultSuffix);
    ApplyFilter(*dialog, request.Filter);
    if (!request.FileName.isEmpty()) dialog->selectFile(request.FileName);
    return dialog;
}

std::unique_ptr<QColorDialog> MakeColorDialog(QWidget* owner, const QColor& initial) {
    auto dialog = std::make_unique<QColorDialog>(initial, owner);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    return dialog;
}

QUrl UrlToOpen(const QString& target) {
    if (target.isEmpty()) return QUrl();
    // Web addresses are recognised only with their slashes; "mailto:" and "file:" need just the
    // colon. TolerantMode lets Qt repair small slips, such as a space in the address.
    if (HasScheme(target, "mailto:") || HasScheme(target, "http://") ||
        HasScheme(target, "https://") || HasScheme(target, "file:"))
        return QUrl(target, QUrl::TolerantMode);
    // fromLocalFile keeps "#", "?" and "%" as parts of the name. Parsed as an address,
    // "notes#1.txt" would lose "#1.txt" to the fragment.
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

// No $VISUAL or $EDITOR: they name terminal editors as often as not, and
// nothing here would give those a terminal. A desktop entry lookup
// (xdg-open) would hand .log or extensionless files to whatever program
// claims them, not to an editor. So: a fixed list of the common graphical
// plain-text editors, the first one installed wins.
QStringList TextEditorCandidates() {
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("kate"),
            QStringLiteral("mousepad"),
            QStringLiteral("xed"),
            QStringLiteral("pluma"),
            QStringLiteral("leafpad")};
}

// The order of the candidates outweighs the order of the folders: with kate in the first folder
// and gedit in the second, the list above still gives gedit.
QString FindTextEditor(const QStringList& candidates, const QStringList& searchPaths) {
    for (const QString& name : candidates) {
        const QString program = QStandardPaths::findExecutable(name, searchPaths);
        if (!program.isEmpty()) return program;
    }
    return QString();
}

TMsgAnswer TQtDesktop::MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                  TMsgIcon icon, TMsgButtons buttons) {
    // A program that is to end shows no box that nobody would close: the
    // text goes to the error output, and the answer is the one that does nothing.
    if (ProcessEndRequested()) {
        std::fprintf(stderr, "karbules: %s\n", qPrintable(MessageBoxText(text)));
        return buttons == TMsgButtons::YesNo ? TMsgAnswer::No : TMsgAnswer::Ok;
    }
    const auto box = MakeMessageBox(owner, caption, text, icon, buttons);
    box->exec();
    // Esc and the close button report the escape button as clicked, so they pass through AnswerOf
    // like a real click.
    return AnswerOf(box->standardButton(box->clickedButton()), buttons);
}

std::optional<QStringList> TQtDesktop::OpenFiles(QWidget* owner,
                                                 const TOpenDialogRequest& request) {
    const auto dialog = MakeOpenDialog(owner, request);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    // Callers can rely on a returned list holding at least one file.
    if (files.isEmpty()) return std::nullopt;
    return files;
}

std::optional<QString> TQtDesktop::SaveFile(QWidget* owner, const TSaveDialogRequest& request) {
    const auto dialog = MakeSaveDialog(owner, request);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // AnyFile mode allows a single name, so the first entry is the whole choice.
    return files.first();
}

std::optional<QColor> TQtDesktop::ChooseColor(QWidget* owner, const QColor& initial) {
    const auto dialog = MakeColorDialog(owner, initial);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QColor chosen = dialog->selectedColor();
    // An invalid colour counts as a cancel; its rgb() would otherwise be handed on as a real
    // colour.
    if (!chosen.isValid()) return std::nullopt;
    return QColor(chosen.rgb()); // solid: the stored colours have no alpha
}

// Sets a slot in the table Qt shares among its colour dialogs, so it must be called before
// ChooseColor for the colour to be on offer. An index outside 0 to CustomColorCount - 1 is ignored
// here, and CustomColor answers it with an invalid QColor.
void TQtDesktop::SetCustomColor(int index, const QColor& color) {
    if (index < 0 || index >= CustomColorCount) return;
    QColorDialog::setCustomColor(index, color);
}

QColor TQtDesktop::CustomColor(int index) const {
    if (index < 0 || index >= CustomColorCount) return QColor();
    return QColorDialog::customColor(index);
}

bool TQtDesktop::OpenUrl(const QString& url) {
    const QUrl target = UrlToOpen(url);
    if (!target.isValid()) return false;
    // True means the desktop accepted the request; the program it starts may still fail to open
    // the target.
    return QDesktopServices::openUrl(target);
}

// False means that no editor was found or that it could not be started. The editor runs detached,
// so it outlives this program and its exit is not seen here.
bool TQtDesktop::StartTextEditor(const QString& path) {
    const QString editor = FindTextEditor(TextEditorCandidates());
    if (editor.isEmpty()) return false;
    // The path is one argument of its own: no shell ever reads it.
    return QProcess::startDetached(editor, {path});
}

// Writing and removing both ask AutostartEntryPath for the place, so RemoveAutostart acts on the
// same entry that was written.
void TQtDesktop::WriteAutostart(const QString& executablePath, bool notify) {
    WriteAutostartEntry(AutostartEntryPath(), executablePath, notify);
}

std::optional<QString> TQtDesktop::ChooseFolder(QWidget* owner, const QString& title) {
    // The dialog starts in the current folder and returns an empty string when cancelled.
    const QString folder = QFileDialog::getExistingDirectory(owner, title, QStringLiteral("."));
    if (folder.isEmpty()) return std::nullopt;
    return folder;
}

// The caller keeps ownership of the dialog and can read its fields after this returns. Running it
// through TDesktop lets the scripted desktop answer in place of a user.
int TQtDesktop::RunDialog(QDialog& dialog) {
    return dialog.exec();
}

void TQtDesktop::RemoveAutostart() {
    RemoveAutostartEntry(AutostartEntryPath());
}

QColor TQtDesktop::SystemColor(TSystemColor which) const {
    // The Active group is named outright, so the colours do not change when the program's windows
    // lose the focus. The palette is read on each call and so follows a change of theme.
    return QApplication::palette().color(QPalette::Active, PaletteRole(which));
}

bool TQtDesktop::CanStayOnTop() const {
    return !OnWayland();
}

bool TQtDesktop::CanPlaceWindows() const {
    return !OnWayland();
}

// One rectangle per screen, in Qt's order. availableGeometry leaves out the space taken by panels
// where the platform reports it.
QList<QRect> TQtDesktop::ScreenAreas() const {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

bool TQtDesktop::CanRestoreWindows() const {
    return !OnWayland();
}

std::optional<QFont> TQtDesktop::ChooseFont(QWidget* owner, const QFont& initial) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, owner);
    // On a cancel getFont still returns a font, the initial one, so only the flag tells a cancel
    // from a choice.
    if (!ok) return std::nullopt;
    return chosen;
}

void TQtDesktop::Notify(const QString& summary, const QString& body) {
    // The notifier holds no state, so a temporary one serves each call. Its EKarbuleError passes
    // on to the caller, who must be ready for it.
    TDBusNotifier().Notify(summary, body);
}

} // namespace karbules
