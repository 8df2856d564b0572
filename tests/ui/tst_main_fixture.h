#pragma once

// Shared by the main window's test programs: a temporary folder with the
// settings file, karbule files made on demand, the scripted desktop and a
// scripted source of chance.

#include "TextAreaProbe.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "pick/Random.h"
#include "platform/ScriptedDesktop.h"
#include "store/IniFile.h"
#include "ui/ByteText.h"
#include "ui/Main.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <memory>
#include <vector>

class TScriptedRandom : public karbules::TRandom {
public:
    std::deque<std::int32_t> Answers;
    std::vector<std::int32_t> Bounds; // every bound asked for, in order
    std::int32_t Below(std::int32_t bound) override {
        Bounds.push_back(bound);
        if (bound <= 0 || Answers.empty()) return 0;
        const std::int32_t answer = Answers.front();
        Answers.pop_front();
        return answer % bound;
    }
};

struct TMainFixture {
    QTemporaryDir Dir;
    karbules::TScriptedDesktop Desktop;
    TScriptedRandom Random;
    // The program the window takes itself for: where its autostart entry
    // points, and what its read-me and default favourites lie beside.
    QString Executable = QCoreApplication::applicationFilePath();

    QString IniFile() const { return Dir.filePath(QStringLiteral("Karbules.ini")); }

    QString WriteFile(const QString& name, const QByteArray& bytes) const {
        const QString path = Dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        file.write(bytes);
        return path;
    }

    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
        return file.readAll();
    }

    // Indexes the karbule files and selects their indexes in the settings.
    void Select(const QStringList& karbuleFiles) const {
        std::vector<std::string> indexes;
        for (const QString& file : karbuleFiles)
            indexes.push_back(karbules::CreateIndex(PathBytes(file)).IndexFile);
        karbules::TIniFile ini(PathBytes(IniFile()));
        karbules::SelectKarbuleFiles(ini, indexes);
    }

    void WriteSetting(const std::string& key, const std::string& value) const {
        karbules::TIniFile ini(PathBytes(IniFile()));
        ini.WriteString("General", key, value);
    }

    std::unique_ptr<TfMain> Open(bool show = true) {
        auto window = std::make_unique<TfMain>(Desktop, Random, IniFile(), Executable);
        if (!show) return window;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) qWarning("window not exposed");
        return window;
    }
};

template <typename T> T* Child(QObject* parent, const char* name) {
    return parent->findChild<T*>(QLatin1String(name));
}

inline QString Status(QWidget* window) {
    return Child<QLabel>(window, "lblStatus")->text();
}

inline QPlainTextEdit* TextArea(QWidget* window) {
    return Child<QPlainTextEdit>(window, "mmKarbule");
}

// Runs a menu item's command as choosing it would.
inline void Run(QWidget* window, const char* item) {
    Child<QAction>(window, item)->trigger();
}

inline bool IsTopmost(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The favourites file as the window holds it: the name "Select favorites
// file..." proposes. The dialog is cancelled and its record taken back.
inline QString FavoritesFileOf(TMainFixture& fixture, QWidget* window) {
    fixture.Desktop.OpenAnswers.push_front(std::nullopt);
    Run(window, "mnSelectFavoritesFile");
    return fixture.Desktop.Calls.takeLast().FileName;
}

// The text "Show previous karbule" brings back, read by showing it and
// going back again. That leaves the status line saying "Showing previous
// karbule", and the shown text one displayed line to a hard line.
inline QStringList PreviousOf(QWidget* window) {
    Run(window, "mnShowPrevious");
    const QStringList previous = HardLines(*TextArea(window));
    Run(window, "mnShowPrevious");
    return previous;
}

// The selected index files as the settings file holds them.
inline karbules::TFileList StoredSelection(const TMainFixture& fixture) {
    return karbules::LoadFileList(karbules::TIniFile(PathBytes(fixture.IniFile())), nullptr);
}
