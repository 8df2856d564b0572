// Filling in translated messages; the languages themselves are tested
// through karbules-cli under generated locales.
#include "text/Translate.h"

#include "TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace karbules {
namespace {

TEST(Translate, FormatTextFillsPlaceholders) {
    struct TRow {
        const char* pattern;
        std::vector<std::string> args;
        std::string text;
    };
    const std::vector<TRow> table = {
        {"Cannot open file %s: %s", {"/a b", "denied"}, "Cannot open file /a b: denied"},
        {"%d files", {"3"}, "3 files"},
        // A translation may put the arguments in another order.
        {"In %2$s Ziehungen nichts mit %1$s",
         {"160 Byte", "50"},
         "In 50 Ziehungen nichts mit 160 Byte"},
        {"%1$s and %1$s", {"x"}, "x and x"},
        {"100%% sure of %s", {"it"}, "100% sure of it"},
        // An argument is text, never a pattern.
        {"%s!", {"50%s %d"}, "50%s %d!"},
        // What is no placeholder of ours stays as it is.
        {"a % b %x %", {}, "a % b %x %"},
        {"line %; next", {}, "line %; next"},
        // A placeholder without its argument stays empty.
        {"[%s|%s]", {"one"}, "[one|]"},
        {"[%9$s]", {"one"}, "[]"},
        {"%0$s", {"one"}, "%0$s"},
        {"", {"unused"}, ""},
    };
    for (const auto& row : table) {
        std::string text;
        switch (row.args.size()) {
        case 0:
            text = FormatText(row.pattern, {});
            break;
        case 1:
            text = FormatText(row.pattern, {row.args[0]});
            break;
        default:
            text = FormatText(row.pattern, {row.args[0], row.args[1]});
            break;
        }
        EXPECT_EQ(text, row.text) << row.pattern;
    }
}

// Without a catalogue for the locale (the tests run in the C locale) the
// English forms come back, the count in its place.
TEST(Translate, PluralTextTakesTheEnglishFormForTheCount) {
    const std::vector<std::pair<std::int64_t, std::string>> table = {
        {0, "Created 0 indexes"},
        {1, "Created 1 index"},
        {2, "Created 2 indexes"},
        {-1, "Created -1 indexes"},
        {4294967297, "Created 4294967297 indexes"}};
    for (const auto& [count, text] : table)
        EXPECT_EQ(PluralText(count, "Created %d index", "Created %d indexes"), text) << count;
    EXPECT_STREQ(TranslateCore("Cannot open file"), "Cannot open file");
}

std::string Generic(const std::string& path) {
    return std::filesystem::path(path).generic_string();
}

TEST(Translate, CatalogueLiesBesideTheProgramAsWhenInstalled) {
    // Compared as paths: Windows joins them with its own separator.
    EXPECT_EQ(Generic(CoreLocaleFolder("/opt/k/bin/karbules-cli")), "/opt/k/share/locale");
    EXPECT_EQ(Generic(CoreLocaleFolder("/home/u/src/build/bin/karbules")),
              "/home/u/src/build/share/locale");
    // A program that cannot tell its own path looks where it was installed.
    EXPECT_TRUE(std::filesystem::path(CoreLocaleFolder("")).has_root_directory());
}

#ifdef _WIN32
// Where the core reads the catalogues itself: the language the variables
// name, as given or as its language alone, and English again without one.
TEST(Translate, TheCatalogueOfTheUsersLanguageIsRead) {
    // A program in the build folder's bin, beside its share/locale.
    const std::string program =
        (std::filesystem::path(KARBULES_LOCALE_DIR) / ".." / ".." / "bin" / "program").string();
    const test::TEnvironment messages("LC_MESSAGES", std::nullopt), lang("LANG", std::nullopt),
        language("LANGUAGE", std::nullopt);
    struct TCase {
        const char* Locale;
        bool German;
    };
    for (const auto& [locale, german] : {TCase{"de_DE.UTF-8", true}, TCase{"de_AT", true},
                                         TCase{"xx_XX", false}, TCase{"C", false}}) {
        const test::TEnvironment all("LC_ALL", locale);
        BindCoreTranslations(program, TCatalogueCharset::Utf8);
        EXPECT_EQ(std::string(TranslateCore("Cannot open file")) != "Cannot open file", german)
            << locale << ": " << TranslateCore("Cannot open file");
        EXPECT_EQ(PluralText(2, "Created %d index", "Created %d indexes") != "Created 2 indexes",
                  german)
            << locale;
    }
}
#endif

} // namespace
} // namespace karbules
