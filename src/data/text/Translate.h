#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Marks a text for the message catalogue where it is defined; it is
// translated where it is used, through TranslateCore.
#define N_(text) text

namespace karbules {

// The message catalogue of the core and the terminal program:
// share/locale/<language>/LC_MESSAGES/karbules.mo.
inline constexpr const char* TextDomain = "karbules";

// Which character set translated texts come in.
enum class TCatalogueCharset {
    Locale, // the locale's own, as a terminal shows it
    Utf8,   // always UTF-8, as the windows take text
};

// Points the catalogue at the locale folder beside the program (the build
// folder is laid out as an installed copy), or at the installed one when the
// program's own path is unknown. Once per program, before the first message;
// the program sets its locale (setlocale) itself.
void BindCoreTranslations(const std::string& executablePath, TCatalogueCharset charset);

// The folder BindCoreTranslations points at for a program at this path.
std::string CoreLocaleFolder(const std::string& executablePath);

// The text in the user's language; the text itself when there is no
// translation (English, the C locale, no catalogue). The windows call it for
// texts of the core too.
const char* TranslateCore(const char* text);

// The form that fits the count, in the user's language, with "%d" made the
// count: PluralText(2, "Added %d file", "Added %d files") is "Added 2 files".
std::string PluralText(std::int64_t count, const char* one, const char* many);

// The pattern with its placeholders filled in: "%s" or "%d" take the next
// argument, "%1$s" (or "%1$d") the first, "%%" is a per cent sign. The
// arguments are already text; a placeholder without one stays empty. The
// placeholders are printf's, so the translation tools check that a
// translation keeps them.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace karbules
