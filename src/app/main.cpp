// The entry routine: the optional start-up wait, then the main window and
// the message loop; the options are written back once the loop has ended.
#include "Main.h"

#include "Emblem.h"
#include "Notifier.h"
#include "NotifyKarbule.h"
#include "QtDesktop.h"
#include "Random.h"
#include "SessionEnd.h"
#include "Settings.h"
#include "SettingsLocation.h"
#include "SingleInstance.h"
#include "StartupDelay.h"
#include "TerminalAnswers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSessionManager>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <thread>

namespace {

bool HasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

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
    if (const auto code =
            karbules::AnswerOnTerminal(karbules::ArgumentsOf(argc, argv),
                                       karbules::SettingsFilePath(executablePath), std::cout))
        return *code;
    // A notification needs the session bus, not a display.
    const bool notify = karbules::WantsNotification(karbules::ArgumentsOf(argc, argv));
    if (!notify && !HasDisplay()) {
        std::fputs("karbules: no display to open a window on; karbules-cli shows karbules "
                   "in a terminal.\n",
                   stderr);
        return 2;
    }

    std::string iniFileName;
    const bool delayed = karbules::IsDelayedStart(karbules::ArgumentsOf(argc, argv));
    try {
        iniFileName = PreparedSettingsFile(executablePath);
        // A start at log-in while a window is already there has nothing to do.
        if (delayed && TSingleInstance(PathText(iniFileName)).IsRunning()) return 0;
        const auto wait = karbules::StartupWait(karbules::ArgumentsOf(argc, argv),
                                                karbules::ReadStartupDelay(iniFileName));
        if (wait.count() > 0) std::this_thread::sleep_for(wait);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "karbules: %s\n", error.what());
        return 1;
    }

    if (notify) {
        QCoreApplication app(argc, argv);
        karbules::TDBusNotifier notifier;
        karbules::TMersenneRandom random(karbules::SeedFromClock());
        return karbules::NotifyKarbule(notifier, iniFileName, random, std::cerr);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Karbules"));
    QApplication::setWindowIcon(KarbulesIcon());

    // A second start brings the running window forward instead.
    TfMain* shown = nullptr;
    TSingleInstance instance(PathText(iniFileName));
    if (instance.HandOverToRunning(delayed, [&shown] {
            if (shown) BringToFront(*shown);
        }))
        return 0;

    // Before the window, whose creation may already wait for an answer.
    karbules::TSessionEnd sessionEnd;
    karbules::TQtDesktop desktop;
    karbules::TMersenneRandom random(karbules::SeedFromClock());
    TfMain window(desktop, random, PathText(iniFileName));
    shown = &window;
    // The session manager asks to save before it ends the session; what a
    // normal end writes is written then, and again at the end itself.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager&) { window.FormDestroy(); }, Qt::DirectConnection);
    int result = 0;
    if (!sessionEnd.Requested()) {
        window.show();
        result = app.exec();
    }
    window.FormDestroy();
    return result;
}
