// The entry routine: the command line and the answers it asks for on the
// terminal, whether a display opens, the optional start-up wait, then the
// main window and the message loop; the options are written back once the
// loop has ended.
#include "ui/Main.h"

#include "app/BringToFront.h"
#include "app/BusService.h"
#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/NotifyKarbule.h"
#include "app/SessionEnd.h"
#include "app/SingleInstance.h"
#include "app/StartupDelay.h"
#include "app/TerminalAnswers.h"
#include "generated/KarbulesVersion.h"
#include "os/ProcessEnd.h"
#include "pick/Random.h"
#include "platform/Notifier.h"
#include "platform/QtDesktop.h"
#include "session/SettingsLocation.h"
#include "store/Settings.h"
#include "text/Translate.h"
#include "ui/Emblem.h"
#include "ui/WindowLanguage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>
#include <clocale>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The settings file made ready for this run; when the first run's sample
// selection cannot be stored, the window starts all the same and reports
// the write that fails later.
std::string PreparedSettingsFile(const std::string& executablePath) {
    try {
        return karbules::PrepareSettingsFile(executablePath);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "karbules: %s\n", error.what());
        return karbules::SettingsFilePath(executablePath);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string executablePath = karbules::ExecutablePath();
    // Until there is a window, messages go to the terminal, in the user's
    // language and the terminal's character set.
    std::setlocale(LC_ALL, "");
    karbules::BindCoreTranslations(executablePath, karbules::TCatalogueCharset::Locale);
    const std::vector<std::string> arguments = karbules::ArgumentsOf(argc, argv);
    const karbules::TCommandLine line = karbules::ParseCommandLine(arguments);
    if (const auto code = karbules::AnswerOnTerminal(
            line, karbules::SettingsFilePath(executablePath), std::cout, std::cerr))
        return *code;
    // A notification needs the session bus, not a display. Without a display
    // that opens, Qt would abort; scripts take exit code 2 as the cue to show
    // a karbule in the terminal instead.
    if (!line.Notify) {
        if (const auto failure = karbules::UnreachableDisplay()) {
            const std::string text = karbules::FormatText(
                karbules::TranslateCore("%s; karbules-cli shows karbules in a terminal"),
                {*failure});
            std::fprintf(stderr, "karbules: %s\n", text.c_str());
            return 2;
        }
    }

    std::string iniFileName;
    try {
        iniFileName = PreparedSettingsFile(executablePath);
        // A start at log-in while a window is already there has nothing to do.
        if (line.Delayed && TSingleInstance(PathText(iniFileName)).IsRunning()) return 0;
        // Only a start at log-in waits, so only it reads the delay.
        if (line.Delayed) {
            const auto wait =
                karbules::StartupWait(arguments, karbules::StoredStartupDelay(iniFileName));
            if (wait.count() > 0) std::this_thread::sleep_for(wait);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "karbules: %s\n", error.what());
        return 1;
    }

    // From here on the core's messages go to a window or a notification,
    // which take UTF-8.
    karbules::BindCoreTranslations(executablePath, karbules::TCatalogueCharset::Utf8);
    if (line.Notify) {
        QCoreApplication app(argc, argv);
        karbules::TDBusNotifier notifier;
        karbules::TMersenneRandom random(karbules::SeedFromClock());
        return karbules::NotifyKarbule(notifier, iniFileName, random, std::cerr);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karbules"));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(karbules::AppId));
    QApplication::setWindowIcon(KarbulesIcon());
    // Before the first window, whose texts are translated as it is made.
    const TWindowLanguage language(TranslationsFolder(executablePath));

    // "--next" asks a running window for another karbule; without one, the
    // start goes on and the new window shows one.
    if (line.Next && AskRunningWindow(QStringLiteral("ShowAnother"))) return 0;

    // A second start brings the running window forward instead.
    karbules::TQtDesktop desktop;
    TfMain* shown = nullptr;
    TSingleInstance instance(PathText(iniFileName));
    if (instance.HandOverToRunning(line.Delayed, [&shown, &desktop](const QString& token) {
            if (shown) BringToFront(*shown, desktop, token);
        }))
        return 0;
    if (!instance.Problem().isEmpty())
        std::fprintf(stderr, "karbules: %s\n", qPrintable(instance.Problem()));

    // Before the window, whose creation may already wait for an answer.
    karbules::TSessionEnd sessionEnd;
    karbules::TMersenneRandom random(karbules::SeedFromClock());
    TfMain window(desktop, random, PathText(iniFileName), PathText(executablePath));
    shown = &window;
    window.SetBringToFront([&window, &desktop] { BringToFront(window, desktop); });
    // The desktop's shortcuts and panel widgets reach the window here, once
    // it is on screen: the name's round trips to the bus do not delay the
    // first karbule. A window without the bus (none there, or another window
    // owns the name) works as ever, so that goes unsaid.
    TBusService bus(window);
    QTimer::singleShot(0, &window, [&bus] { (void)bus.Register(); });
    // The session manager asks to save before it ends the session; what a
    // normal end writes is written then, and again at the end itself.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager&) { window.FormDestroy(); }, Qt::DirectConnection);
    int result = 0;
    // A signal during the window's first pick has not reached the loop yet.
    if (!sessionEnd.Requested() && !karbules::ProcessEndRequested()) {
        window.show();
        result = app.exec();
    }
    // What is saved now waits briefly for a lock at most, never again for one
    // whose wait just ran out, and shows no box: the window is gone.
    karbules::RequestProcessEnd();
    window.FormDestroy();
    return result;
}
