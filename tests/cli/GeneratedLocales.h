#pragma once

#include "TestFiles.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace karbules::test {

// German and French UTF-8 locales, compiled once per test program into a
// private folder (no root, no system locale needed); glibc finds them
// through LOCPATH.
inline const std::string& GeneratedLocales() {
    static const TTempDir folder;
    static const std::string path = [] {
        for (const char* name : {"de_DE", "fr_FR"}) {
            const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 '" +
                                        folder.File(std::string(name) + ".UTF-8") +
                                        "' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) ADD_FAILURE() << "failed: " << command;
        }
        return folder.Path().string();
    }();
    return path;
}

// The locale a command runs under, for the life of the object: LANG and
// the variables that outrank it (LANGUAGE, LC_ALL, LC_MESSAGES), unset
// unless given.
struct TLocale {
    TLocale(std::optional<std::string> lang, std::optional<std::string> language = {},
            std::optional<std::string> all = {}, std::optional<std::string> messages = {})
        : Lang(std::move(lang)), Language(std::move(language)), All(std::move(all)),
          Messages(std::move(messages)) {}
    std::optional<std::string> Lang;
    std::optional<std::string> Language;
    std::optional<std::string> All;
    std::optional<std::string> Messages;
};

class TLocaleScope {
public:
    explicit TLocaleScope(const TLocale& locale)
        : FLocPath("LOCPATH", GeneratedLocales()), FLang("LANG", locale.Lang),
          FLanguage("LANGUAGE", locale.Language), FAll("LC_ALL", locale.All),
          FMessages("LC_MESSAGES", locale.Messages), FType("LC_CTYPE", std::nullopt) {}

private:
    TEnvironment FLocPath, FLang, FLanguage, FAll, FMessages, FType;
};

} // namespace karbules::test
