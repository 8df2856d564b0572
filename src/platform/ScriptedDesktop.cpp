/*
 * Answers desktop requests from what a test has set up beforehand, in place of a user. A request
 * that is logged first gets an entry in Calls through Record, which the method then fills in;
 * after that comes the answer, from the front of the matching queue or from a flag. Because the
 * entry is made first, a scripted failure still leaves its trace. Queries for colours, screens and
 * window abilities, and the setting of custom colours, leave no entry.
 */
#include "platform/ScriptedDesktop.h"

#include "text/KarbuleError.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace karbules {

namespace {

// Takes the next scripted answer, where both an empty queue and a queued nullopt mean cancel, but
// only the latter is used up. With {nullopt, "a"} queued, the first call cancels, the second gives
// "a" and later ones cancel.
template <typename T> std::optional<T> Next(std::deque<std::optional<T>>& script) {
    if (script.empty() || !script.front().has_value()) {
        if (!script.empty()) script.pop_front();
        return std::nullopt;
    }
    // Moved out before the pop, which destroys the element.
    T answer = std::move(*script.front());
    script.pop_front();
    return answer;
}

} // namespace

// Returns copies in the order of the calls, so the list stays valid while more calls are recorded.
QList<TScriptedDesktop::TCall> TScriptedDesktop::CallsOf(const QString& kind) const {
    QList<TCall> result;
    for (const auto& call : Calls)
        if (call.Kind == kind) result.append(call);
    return result;
}

// The reference points into Calls and may dangle after the next append, so callers fill the entry
// in at once and do not keep it.
TScriptedDesktop::TCall& TScriptedDesktop::Record(const QString& kind, QWidget* owner) {
    TCall call;
    call.Kind = kind;
    // The owner may be a widget inside a window, and the stay-on-top flag belongs to the window.
    // Without an owner the entry says false.
    QWidget* window = owner ? owner->window() : nullptr;
    call.OwnerTopmost = window && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    Calls.append(call);
    return Calls.last();
}

TMsgAnswer TScriptedDesktop::MessageBox(QWidget* owner, const QString& caption, const QString& text,
                                        TMsgIcon icon, TMsgButtons buttons) {
    auto& call = Record(QStringLiteral("MessageBox"), owner);
    call.Caption = caption;
    call.Text = text;
    call.Icon = icon;
    call.Buttons = buttons;
    // With no script a question gets No, the same answer TQtDesktop gives once the program is to
    // end.
    if (MessageAnswers.empty())
        return buttons == TMsgButtons::YesNo ? TMsgAnswer::No : TMsgAnswer::Ok;
    const auto answer = MessageAnswers.front();
    MessageAnswers.pop_front();
    return answer;
}

std::optional<QStringList> TScriptedDesktop::OpenFiles(QWidget* owner,
                                                       const TOpenDialogRequest& request) {
    auto& call = Record(QStringLiteral("OpenFiles"), owner);
    call.Caption = request.Title;
    call.Filter = request.Filter;
    call.FileName = request.FileName;
    // The request is logged even when the answer is a cancel.
    return Next(OpenAnswers);
}

std::optional<QString> TScriptedDesktop::SaveFile(QWidget* owner,
                                                  const TSaveDialogRequest& request) {
    auto& call = Record(QStringLiteral("SaveFile"), owner);
    call.Caption = request.Title;
    call.Filter = request.Filter;
    call.FileName = request.FileName;
    return Next(SaveAnswers);
}

std::optional<QColor> TScriptedDesktop::ChooseColor(QWidget* owner, const QColor& initial) {
    auto& call = Record(QStringLiteral("ChooseColor"), owner);
    call.Color = initial;
    return Next(ColorAnswers);
}

// Keeps the bounds of TQtDesktop, but in an array of this object, so tests do not share colours
// through Qt's table.
void TScriptedDesktop::SetCustomColor(int index, const QColor& color) {
    if (index >= 0 && index < CustomColorCount) CustomColors[index] = color;
}

QColor TScriptedDesktop::CustomColor(int index) const {
    return index >= 0 && index < CustomColorCount ? CustomColors[index] : QColor();
}

bool TScriptedDesktop::OpenUrl(const QString& url) {
    // The text is logged just as it came in, before any of the conversion UrlToOpen does.
    Record(QStringLiteral("OpenUrl"), nullptr).Text = url;
    return OpenUrlSucceeds;
}

bool TScriptedDesktop::StartTextEditor(const QString& path) {
    Record(QStringLiteral("StartTextEditor"), nullptr).Text = path;
    return StartTextEditorSucceeds;
}

void TScriptedDesktop::WriteAutostart(const QString& executablePath, bool notify) {
    TCall& call = Record(QStringLiteral("WriteAutostart"), nullptr);
    call.Text = executablePath;
    call.Notify = notify;
    // Thrown after the entry is filled in, so a test can check what the failed write was asked to
    // do.
    if (AutostartFails) throw EKarbuleError("Cannot write the autostart entry");
}

std::optional<QString> TScriptedDesktop::ChooseFolder(QWidget* owner, const QString& title) {
    Record(QStringLiteral("ChooseFolder"), owner).Caption = title;
    return Next(FolderAnswers);
}

int TScriptedDesktop::RunDialog(QDialog& dialog) {
    // The dialog brings its own owner: its parent widget stands in for the owner argument of the
    // other methods.
    TCall& call = Record(QStringLiteral("RunDialog"), dialog.parentWidget());
    call.Caption = dialog.windowTitle();
    call.Text = dialog.objectName();
    if (DialogAnswers.empty()) return QDialog::Rejected;
    const auto answer = std::move(DialogAnswers.front());
    // Popped before the answer runs: an answer that leads to another RunDialog then takes the next
    // script, not itself again.
    DialogAnswers.pop_front();
    return answer(dialog);
}

void TScriptedDesktop::RemoveAutostart() {
    Record(QStringLiteral("RemoveAutostart"), nullptr);
    if (AutostartFails) throw EKarbuleError("Cannot remove the autostart entry");
}

QColor TScriptedDesktop::SystemColor(TSystemColor which) const {
    return SystemColors.value(which, QColor(128, 128, 128));
}

QList<QRect> TScriptedDesktop::ScreenAreas() const {
    // Scripted screens replace the real ones entirely; the two lists are never mixed.
    if (!Screens.isEmpty()) return Screens;
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}

std::optional<QFont> TScriptedDesktop::ChooseFont(QWidget* owner, const QFont& initial) {
    auto& call = Record(QStringLiteral("ChooseFont"), owner);
    // Only the family is logged, so a test cannot see the size or weight of the initial font here.
    call.Text = initial.family();
    return Next(FontAnswers);
}

void TScriptedDesktop::Notify(const QString& summary, const QString& body) {
    auto& call = Record(QStringLiteral("Notify"), nullptr);
    call.Caption = summary;
    call.Text = body;
    if (NotifyFails) throw EKarbuleError("No notification service answers on the session bus");
}

} // namespace karbules
