#include "os/Locale.h"

#include <clocale>
#include <langinfo.h>

namespace karbules::os {

void UseUserLocale() {
    std::setlocale(LC_ALL, "");
}

std::string MessagesLanguage() {
    const char* name = std::setlocale(LC_MESSAGES, nullptr);
    std::string language = name ? name : "";
    // "de_DE.UTF-8@euro": the language and the country only.
    language = language.substr(0, language.find_first_of(".@"));
    return language == "C" || language == "POSIX" ? std::string() : language;
}

std::string LocaleCharset() {
    return ::nl_langinfo(CODESET);
}

} // namespace karbules::os
