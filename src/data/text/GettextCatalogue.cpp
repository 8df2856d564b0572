// The catalogue through the system's gettext library.
#include "text/Translate.h"

#include <libintl.h>

namespace karbules {

void BindCoreTranslations(const std::string& executablePath, TCatalogueCharset charset) {
    ::bindtextdomain(TextDomain, CoreLocaleFolder(executablePath).c_str());
    if (charset == TCatalogueCharset::Utf8) ::bind_textdomain_codeset(TextDomain, "UTF-8");
}

const char* TranslateCore(const char* text) {
    return ::dgettext(TextDomain, text);
}

std::string PluralText(std::int64_t count, const char* one, const char* many) {
    // A negative count (none known) takes the form of many, as in English.
    const auto n = static_cast<unsigned long>(count);
    return FormatText(::dngettext(TextDomain, one, many, n), {std::to_string(count)});
}

} // namespace karbules
