// The catalogue read by the core itself, where no gettext library can be had
// (Windows): the same .mo files, looked up as gettext looks them up.
#include "os/Locale.h"
#include "text/MoCatalog.h"
#include "text/Translate.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

namespace karbules {

namespace {

// Bound once, before the first message; read by every thread after.
TMoCatalog& Catalogue() {
    static TMoCatalog catalogue;
    return catalogue;
}

// gettext's order: the languages of $LANGUAGE (a list split by ':') unless
// the locale is the plain one, then the locale's; each as given ("de_DE")
// and as its language alone ("de").
std::vector<std::string> Candidates(const std::string& language) {
    std::vector<std::string> names;
    if (language.empty()) return names;
    std::string list = language;
    if (const char* preferred = std::getenv("LANGUAGE"); preferred && *preferred)
        list = std::string(preferred) + ":" + language;
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t end = rest.find(':');
        const std::string name(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (name.empty()) continue;
        names.push_back(name);
        if (const std::size_t country = name.find('_'); country != std::string::npos)
            names.push_back(name.substr(0, country));
    }
    return names;
}

} // namespace

TMoCatalog LoadCatalogue(const std::string& localeFolder, const std::string& domain) {
    const std::filesystem::path folder(std::u8string(localeFolder.begin(), localeFolder.end()));
    for (const std::string& name : Candidates(os::MessagesLanguage())) {
        const std::filesystem::path file = folder / name / "LC_MESSAGES" / (domain + ".mo");
        const std::u8string path = file.u8string();
        try {
            return TMoCatalog::Load(std::string(path.begin(), path.end()));
        } catch (const std::exception&) {
            // Missing or damaged: the next language, as gettext goes on.
        }
    }
    return {}; // English
}

void BindCoreTranslations(const std::string& executablePath, TCatalogueCharset) {
    // The catalogues are UTF-8, and so is every text of the core here.
    Catalogue() = LoadCatalogue(CoreLocaleFolder(executablePath), TextDomain);
}

const char* TranslateCore(const char* text) {
    const auto found = Catalogue().Find(text);
    // A form in the catalogue ends with a 0x00 byte, as in the file.
    return found && !found->empty() ? found->data() : text;
}

std::string PluralText(std::int64_t count, const char* one, const char* many) {
    // A negative count (none known) takes the form of many, as in English.
    const auto n = static_cast<std::uint64_t>(count);
    return FormatText(Catalogue().Plural(one, many, n), {std::to_string(count)});
}

} // namespace karbules
