#pragma once

#include <string>

// The user's locale as the program set it at start: its character set and
// the language of its messages.
// Windows has no such locale: there LC_ALL, LC_MESSAGES or LANG name the
// language when one is set, else the user's language for Windows does, and
// the character set is always UTF-8.
namespace karbules::os {

// Takes the user's locale for the program, once at start. On Windows the
// C library keeps its plain locale: the user's would be a code page, whose
// byte-wise case rules would change UTF-8 text, which the core holds.
void UseUserLocale();

// The language of messages, as "de_DE" or "pt_BR"; empty for the plain
// "C" locale.
std::string MessagesLanguage();
// The character set of the locale's texts ("UTF-8", "ISO-8859-1").
std::string LocaleCharset();

} // namespace karbules::os
