#include "os/Locale.h"

#include <clocale>
#include <langinfo.h>

namespace karbules::os {

void UseUserLocale() {
    // Only the parts the program reads: the character set and the language
    // of messages. Each other part would be one more file to find and map
    // at every start.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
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
