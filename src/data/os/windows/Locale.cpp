#include "os/Locale.h"

#include "os/windows/Native.h"

namespace karbules::os {

namespace {

// The language a POSIX-style variable names ("de_DE.UTF-8@euro": de_DE).
std::string LanguageIn(const std::string& value) {
    const std::string language = value.substr(0, value.find_first_of(".@"));
    return language == "C" || language == "POSIX" ? std::string() : language;
}

// The user's language for the Windows user interface, as "de_DE".
std::string UserInterfaceLanguage() {
    const LCID locale = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    wchar_t language[16] = {}, country[16] = {};
    if (!::GetLocaleInfoW(locale, LOCALE_SISO639LANGNAME, language, 16)) return {};
    std::string name = windows::Narrow(language);
    if (::GetLocaleInfoW(locale, LOCALE_SISO3166CTRYNAME, country, 16) && country[0])
        name += "_" + windows::Narrow(country);
    return name;
}

} // namespace

void UseUserLocale() {
    // Nothing to take: the language comes from the variables or the user's
    // Windows language below, and the character set is always UTF-8.
}

// The variables a POSIX system reads, in its order, when one is set (a shell
// of MSYS2 or Cygwin sets them, and so do the tests); else the language the
// user chose for Windows.
std::string MessagesLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = windows::Variable(name);
        if (value && !value->empty()) return LanguageIn(*value);
    }
    return UserInterfaceLanguage();
}

std::string LocaleCharset() {
    // The core's text is UTF-8 everywhere; the seam speaks UTF-16 to the
    // system, and the console is written in its wide characters.
    return "UTF-8";
}

} // namespace karbules::os
