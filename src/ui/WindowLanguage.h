#pragma once

#include <QString>
#include <QTranslator>
#include <string>

// The windows' texts, and Qt's own (standard buttons and dialogs), in the
// user's language as the locale names it (LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG). English and the C locale load nothing and stay as written.
class TWindowLanguage {
public:
    // Installs the translators into the running application; they stay
    // installed for the object's lifetime.
    explicit TWindowLanguage(const QString& translationsFolder);
    ~TWindowLanguage();
    TWindowLanguage(const TWindowLanguage&) = delete;
    TWindowLanguage& operator=(const TWindowLanguage&) = delete;

    // Whether the program's own translation was found for the language.
    bool Translated() const { return FOwnLoaded; }

private:
    QTranslator FQt;
    QTranslator FOwn;
    bool FQtLoaded = false;
    bool FOwnLoaded = false;
};

// share/karbules/translations beside the program: the build folder is laid
// out as an installed copy, so both find their translations the same way.
QString TranslationsFolder(const std::string& executablePath);
