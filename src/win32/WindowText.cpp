/*
 * Looks up the window's texts in one shared catalogue and builds the finished UTF-16 strings from
 * them, numbers included. The catalogue starts out empty and is replaced by
 * BindWindowTranslations, so that call has to come before the first lookup. Tr and TrN share the
 * fallback to the given text; TrN also takes its grouped count from LocaleNumber, which like
 * LocaleDecimal goes through NumberForm.
 */
#include "win32/WindowText.h"

#include "text/MoCatalog.h"
#include "text/Translate.h"
#include "win32/Wide.h"
#include "win32/WinApi.h"

#include <cwchar>

using namespace karbules;

namespace {

// Bound once at the start; read by the window's thread only.
TMoCatalog& Catalogue() {
    static TMoCatalog catalogue;
    return catalogue;
}

// The gettext convention for a text with a context: context, this byte, text, joined into one
// lookup key.
constexpr char ContextSeparator = '\x04';

std::string Key(const char* context, const char* text) {
    return std::string(context) + ContextSeparator + text;
}

// The locale's number form of digits (and one decimal point, '.'), through
// GetNumberFormatEx (a null locale: the user's); the digits themselves when
// the system gives none.
std::wstring NumberForm(const std::wstring& digits, int decimals, const wchar_t* locale) {
    NUMBERFMTW format{};
    // Starting values of the English form; the calls below put the locale's own in their place.
    wchar_t decimal[8] = L".", thousand[8] = L",", grouping[16] = L"3;0";
    GetLocaleInfoEx(locale, LOCALE_SDECIMAL, decimal, 8);
    GetLocaleInfoEx(locale, LOCALE_STHOUSAND, thousand, 8);
    GetLocaleInfoEx(locale, LOCALE_SGROUPING, grouping, 16);
    format.NumDigits = UINT(decimals);
    format.LeadingZero = 1;
    // "3;0" is groups of three; the structure wants 3.
    format.Grouping = UINT(std::wcstoul(grouping, nullptr, 10));
    format.lpDecimalSep = decimal;
    format.lpThousandSep = thousand;
    // Order 1 puts the minus sign directly before the number, as in "-1.1".
    format.NegativeOrder = 1;
    wchar_t out[128] = {};
    if (GetNumberFormatEx(locale, 0, digits.c_str(), &format, out, 128) <= 0) return digits;
    return out;
}

} // namespace

void BindWindowTranslations(const std::string& executablePath) {
    Catalogue() = LoadCatalogue(CoreLocaleFolder(executablePath), WindowTextDomain);
}

std::wstring Tr(const char* context, const char* text) {
    const auto found = Catalogue().Find(context, text);
    return Widen(found && !found->empty() ? *found : std::string_view(text));
}

std::wstring TrN(const char* context, const char* text, std::int64_t count) {
    const std::string key = Key(context, text);
    std::wstring form = Widen(text);
    // Plural forms are chosen by an unsigned number. A negative count would wrap to a huge one, so
    // it asks for the form of 2 instead; the text still shows the real count.
    if (const auto found = Catalogue().Find(key); found && !found->empty())
        form = Widen(Catalogue().Plural(key, text, std::uint64_t(count < 0 ? 2 : count)));
    const std::wstring plain = std::to_wstring(count);
    const std::wstring grouped = LocaleNumber(count);
    std::wstring result;
    for (std::size_t i = 0; i < form.size(); ++i) {
        // The loop's own step adds one more, so "%Ln" moves on by three characters and "%n" by
        // two. With 12345 in "en-US", "%Ln files" gives "12,345 files" and "%n files" gives "12345
        // files".
        if (form.compare(i, 3, L"%Ln") == 0) {
            result += grouped;
            i += 2;
        } else if (form.compare(i, 2, L"%n") == 0) {
            result += plain;
            i += 1;
        } else {
            result += form[i];
        }
    }
    return result;
}

std::wstring Arg(const std::wstring& pattern, std::initializer_list<std::wstring> args) {
    std::wstring result;
    // A single pass over the pattern: an argument that itself holds "%2" is copied as it is and
    // not filled in again. "%1 of %L2" with "3" and "10" gives "3 of 10"; "%12" is "%1" followed
    // by a 2.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::size_t digit = i + 1;
        if (pattern[i] == L'%' && digit < pattern.size() && pattern[digit] == L'L') ++digit;
        if (pattern[i] == L'%' && digit < pattern.size() && pattern[digit] >= L'1' &&
            pattern[digit] <= L'9') {
            const std::size_t number = std::size_t(pattern[digit] - L'1');
            if (number < args.size()) {
                result += *(args.begin() + number);
                i = digit;
                continue;
            }
        }
        result += pattern[i];
    }
    return result;
}

std::wstring LocaleNumber(std::int64_t value, const wchar_t* locale) {
    return NumberForm(std::to_wstring(value), 0, locale);
}

std::wstring LocaleDecimal(double value, const wchar_t* locale) {
    wchar_t digits[64];
    std::swprintf(digits, 64, L"%.1f", value);
    return NumberForm(digits, 1, locale);
}

std::wstring WithoutMnemonic(const std::wstring& text) {
    std::wstring result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after a mark is copied unseen, so "&&" leaves one "&": "Save && E&xit"
        // becomes "Save & Exit". A mark at the very end stays.
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        result += text[i];
    }
    return result;
}

unsigned short MnemonicKey(const std::wstring& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        // A doubled "&" is a literal one and marks nothing; both are passed over.
        if (caption[i + 1] == L'&') {
            ++i;
            continue;
        }
        // The key that types the letter on the user's keyboard.
        const SHORT key = VkKeyScanW(caption[i + 1]);
        // The low byte is the virtual key, the high byte the shift state, which is dropped: "&D"
        // and "&d" give the same key.
        return key == -1 ? 0 : static_cast<unsigned short>(LOBYTE(key));
    }
    return 0;
}
