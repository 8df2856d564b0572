#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// The window's own texts in the user's language. They are translated once
// for both windows: the Linux window's translations, made at build time
// into the catalogue "karbules-window" beside the core's, each text under
// the name of the Linux window's class that shows it (its context).
inline constexpr const char* WindowTextDomain = "karbules-window";

// Reads the window's catalogue of the user's language from the locale
// folder beside the program; English when there is none. Once, before the
// first window.
void BindWindowTranslations(const std::string& executablePath);

// The text of that context in the user's language, else the text itself.
std::wstring Tr(const char* context, const char* text);

// A text with a count: the form of the user's language, "%n" and "%Ln" the
// count ("%Ln" in the user's digit grouping). In English the text is its own
// only form, as in the Linux window.
std::wstring TrN(const char* context, const char* text, std::int64_t count);

// The pattern with "%1" to "%9" (also "%L1") filled in by the arguments, as
// the Linux window fills its texts in; a number without an argument stays.
std::wstring Arg(const std::wstring& pattern, std::initializer_list<std::wstring> args);

// A number as a locale writes it (the user's when none is named): grouped,
// "12,345" in "en-US", "12.345" in "de-DE".
std::wstring LocaleNumber(std::int64_t value, const wchar_t* locale = nullptr);
// A number with one decimal in the same way: "1,234.5"; "1.234,5".
std::wstring LocaleDecimal(double value, const wchar_t* locale = nullptr);

// The virtual key of the letter a caption marks with "&" ('D' for
// "&Datei", 'D' for "É&dition"); 0 when it marks none or no plain letter.
unsigned short MnemonicKey(const std::wstring& caption);

// The text without its "&" marks, for a control's accessible name.
std::wstring WithoutMnemonic(const std::wstring& text);
