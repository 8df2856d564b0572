#pragma once

#include "platform/Desktop.h"
#include "platform/ScriptedServices.h"

#include <QList>
#include <QMap>
#include <deque>
#include <functional>
#include <memory>

namespace karbules {

// The desktop of the tests: records every request, with the owner window's
// stay-on-top state at that moment, and answers from scripts. An empty
// script answers Ok (or No to a question), cancels dialogs and reports
// success, so no test ever waits on a modal window.
class TScriptedDesktop : public TDesktop {
public:
    struct TCall {
        QString Kind;    // the method's name, such as "MessageBox" or "OpenFiles"
        QString Caption; // message box caption or dialog title
        QString Text;    // message text, URL, path, executable or dialog object name
        QString Filter;
        QString FileName;
        TMsgIcon Icon = TMsgIcon::Information;
        TMsgButtons Buttons = TMsgButtons::Ok;
        bool OwnerTopmost = false;
        bool Notify = false; // WriteAutostart: with "--notify"
        QColor Color;
    };

    QList<TCall> Calls;

    std::deque<TMsgAnswer> MessageAnswers;
    std::deque<std::optional<QStringList>> OpenAnswers;
    std::deque<std::optional<QString>> SaveAnswers;
    std::deque<std::optional<QString>> FolderAnswers;
    std::deque<std::optional<QColor>> ColorAnswers;
    std::deque<std::optional<QFont>> FontAnswers;
    bool NotifyFails = false; // true: no notification service takes it
    // Each is handed the dialog RunDialog runs and returns its result; with
    // none left, the dialog is cancelled.
    std::deque<std::function<int(QDialog&)>> DialogAnswers;
    bool OpenUrlSucceeds = true;
    bool StartTextEditorSucceeds = true;
    bool AutostartFails = false;
    bool StaysOnTop = true;                  // false: a desktop such as Wayland
    bool PlacesWindows = true;               // false: a desktop such as Wayland
    bool RestoresWindows = true;             // false: a desktop such as Wayland
    QMap<TSystemColor, QColor> SystemColors; // missing ones answer grey
    // The screens' usable areas; none: those of the platform the test runs on.
    QList<QRect> Screens;

    QList<TCall> CallsOf(const QString& kind) const;

    TMsgAnswer MessageBox(QWidget* owner, const QString& caption, const QString& text,
                          TMsgIcon icon, TMsgButtons buttons) override;
    std::optional<QStringList> OpenFiles(QWidget* owner,
                                         const TOpenDialogRequest& request) override;
    std::optional<QString> SaveFile(QWidget* owner, const TSaveDialogRequest& request) override;
    std::optional<QColor> ChooseColor(QWidget* owner, const QColor& initial) override;
    void SetCustomColor(int index, const QColor& color) override;
    QColor CustomColor(int index) const override;
    bool OpenUrl(const QString& url) override;
    bool StartTextEditor(const QString& path) override;
    void WriteAutostart(const QString& executablePath, bool notify) override;
    std::optional<QString> ChooseFolder(QWidget* owner, const QString& title) override;
    int RunDialog(QDialog& dialog) override;
    void RemoveAutostart() override;
    QColor SystemColor(TSystemColor which) const override;
    bool CanStayOnTop() const override { return StaysOnTop; }
    bool CanPlaceWindows() const override { return PlacesWindows; }
    bool CanRestoreWindows() const override { return RestoresWindows; }
    QList<QRect> ScreenAreas() const override;
    std::optional<QFont> ChooseFont(QWidget* owner, const QFont& initial) override;
    // Recorded as "Notify", the summary as Caption and the body as Text.
    void Notify(const QString& summary, const QString& body) override;
    TTicker& Ticker() override { return *FTicker; }
    TTray& Tray() override { return *FTray; }
    TColorSchemeWatch& ColorScheme() override { return *FColorScheme; }

    // The same objects, to drive: the clock, the tray, the desktop's scheme.
    TScriptedTicker& ScriptedTicker() { return *FTicker; }
    TScriptedTray& ScriptedTray() { return *FTray; }
    TScriptedColorScheme& ScriptedColorScheme() { return *FColorScheme; }

    QColor CustomColors[CustomColorCount];

private:
    // Held apart, so that a test may still assign a fresh desktop.
    std::unique_ptr<TScriptedTicker> FTicker = std::make_unique<TScriptedTicker>();
    std::unique_ptr<TScriptedTray> FTray = std::make_unique<TScriptedTray>();
    std::unique_ptr<TScriptedColorScheme> FColorScheme = std::make_unique<TScriptedColorScheme>();

    TCall& Record(const QString& kind, QWidget* owner);
};

} // namespace karbules
