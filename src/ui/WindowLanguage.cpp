/*
 * Loads Qt's translation and the program's own for the system language, and keeps them installed
 * while the object lives. Each flag records whether its file was loaded, so the destructor removes
 * just what was installed.
 */
#include "ui/WindowLanguage.h"

#include "session/SettingsLocation.h"
#include "ui/ByteText.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <filesystem>

TWindowLanguage::TWindowLanguage(const QString& translationsFolder) {
    // QLocale() is the system's: uiLanguages() follows LANGUAGE before the
    // locale variables, and the first language with a file wins.
    const QLocale locale;
    FQtLoaded = FQt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (FQtLoaded) QCoreApplication::installTranslator(&FQt);
    FOwnLoaded =
        FOwn.load(locale, QStringLiteral("karbules"), QStringLiteral("_"), translationsFolder);
    // Qt asks the translator installed last first, so the program's own texts win over Qt's.
    if (FOwnLoaded) QCoreApplication::installTranslator(&FOwn);
}

TWindowLanguage::~TWindowLanguage() {
    // Removed before the members they point to are destroyed.
    if (FOwnLoaded) QCoreApplication::removeTranslator(&FOwn);
    if (FQtLoaded) QCoreApplication::removeTranslator(&FQt);
}

QString TranslationsFolder(const std::string& executablePath) {
    const auto folder =
        std::filesystem::path(karbules::SampleFolder(executablePath)) / "translations";
    return PathText(folder.string());
}
