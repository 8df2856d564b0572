#pragma once

#include "text/PluralRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace karbules {

// A compiled message catalogue (gettext's .mo file), read whole: where no
// gettext library can be had, the translations come from here.
class TMoCatalog {
public:
    // An empty catalogue: every text is its own translation.
    TMoCatalog() = default;
    // The catalogue in these bytes; name is the file named in errors.
    // Throws EKarbuleError when the bytes are no catalogue or are cut short.
    TMoCatalog(std::string_view bytes, const std::string& name);
    // Reads the file; throws EKarbuleError naming it when it cannot be read
    // or is no catalogue.
    static TMoCatalog Load(const std::string& fileName);

    // The translation of id (in its context, when given; of a plural text,
    // its first form), or nothing when the catalogue has none.
    std::optional<std::string_view> Find(std::string_view id) const;
    std::optional<std::string_view> Find(std::string_view context, std::string_view id) const;
    // The form for n of the text one/many: the catalogue's, or the English
    // form (one for 1, many else) when it has none.
    std::string_view Plural(std::string_view one, std::string_view many, std::uint64_t n) const;

    std::size_t Size() const { return FTexts.size(); }
    const TPluralRule& Rule() const { return FRule; }
    // The value of a header field ("Language"), empty when missing.
    std::string HeaderField(std::string_view name) const;

private:
    const std::string* Forms(std::string_view id) const;

    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // The original's first text (before the plural's NUL) to every form of
    // the translation, NUL-separated as in the file.
    std::unordered_map<std::string, std::string, THash, std::equal_to<>> FTexts;
    std::string FHeader;
    TPluralRule FRule;
};

// The catalogue of a text domain (its .mo file in
// localeFolder/<language>/LC_MESSAGES) in the first language of gettext's
// order that has one: those of $LANGUAGE, then the locale's, each also as
// its language alone ("de" for "de_DE"). Empty (English) when none has one.
// Only where the core reads catalogues itself (Windows).
TMoCatalog LoadCatalogue(const std::string& localeFolder, const std::string& domain);

} // namespace karbules
