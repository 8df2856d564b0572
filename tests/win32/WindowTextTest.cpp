#include "win32/WindowText.h"

#include "TestFiles.h"
#include "session/SettingsLocation.h"
#include "win32/CollectionsText.h"

#include <gtest/gtest.h>

namespace {

using karbules::test::TEnvironment;

// The window's catalogue of a language, read from the build folder as the
// program reads it from beside itself; English again afterwards.
class WindowCatalogue : public ::testing::Test {
protected:
    void Bind(const char* language) {
        const TEnvironment all("LC_ALL", std::nullopt), messages("LC_MESSAGES", std::nullopt),
            list("LANGUAGE", std::nullopt), lang("LANG", std::string(language));
        BindWindowTranslations(karbules::ExecutablePath());
    }
    void TearDown() override { Bind("C"); }
};

TEST_F(WindowCatalogue, GermanTextsComeFromTheLinuxWindowsTranslations) {
    Bind("de_DE.UTF-8");
    EXPECT_EQ(Tr("TfOptions", "&Start with Windows"), L"Mit Windows &starten");
    EXPECT_EQ(Tr("TfCollections", "Karbule file"), L"Karbule-Datei");
    // A text of no context of the catalogue stays English.
    EXPECT_EQ(Tr("NoSuchContext", "Karbule file"), L"Karbule file");
}

struct TPluralCase {
    const char* Language;
    std::int64_t Count;
    const wchar_t* Expected;
};

class WindowPlural : public WindowCatalogue, public ::testing::WithParamInterface<TPluralCase> {};

// French takes the singular for 0 as well; English has one form, the count in it.
TEST_P(WindowPlural, TakesTheLanguagesForm) {
    const TPluralCase& c = GetParam();
    Bind(c.Language);
    EXPECT_EQ(
        TrN("TfCollections", "Take the %n chosen karbule files out of the selection?", c.Count),
        c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WindowPlural,
    ::testing::Values(
        TPluralCase{"de_DE.UTF-8", 1, L"Die 1 gewählte Karbule-Datei aus der Auswahl nehmen?"},
        TPluralCase{"de_DE.UTF-8", 0, L"Die 0 gewählten Karbule-Dateien aus der Auswahl nehmen?"},
        TPluralCase{"fr_FR.UTF-8", 0, L"Retirer le fichier karbule choisi de la sélection\u00a0?"},
        TPluralCase{"fr_FR.UTF-8", 3,
                    L"Retirer les 3 fichiers karbules choisis de la sélection\u00a0?"},
        TPluralCase{"C", 1, L"Take the 1 chosen karbule files out of the selection?"}));

struct TArgCase {
    const wchar_t* Pattern;
    std::vector<std::wstring> Args;
    const wchar_t* Expected;
};

class ArgFill : public ::testing::TestWithParam<TArgCase> {};

TEST_P(ArgFill, FillsNumberedPlaces) {
    const TArgCase& c = GetParam();
    std::wstring result;
    switch (c.Args.size()) {
    case 1:
        result = Arg(c.Pattern, {c.Args[0]});
        break;
    case 2:
        result = Arg(c.Pattern, {c.Args[0], c.Args[1]});
        break;
    default:
        result = Arg(c.Pattern, {c.Args[0], c.Args[1], c.Args[2]});
    }
    EXPECT_EQ(result, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Patterns, ArgFill,
                         ::testing::Values(TArgCase{L"%1 of %L2", {L"3", L"25"}, L"3 of 25"},
                                           // Translations may put the places in another order.
                                           TArgCase{L"%2 / %1", {L"a", L"b"}, L"b / a"},
                                           TArgCase{L"%1%", {L"12.5"}, L"12.5%"},
                                           // An argument holding "%2" is not filled in again.
                                           TArgCase{L"%1 %2", {L"%2", L"x"}, L"%2 x"},
                                           TArgCase{L"%3 stays", {L"a"}, L"%3 stays"},
                                           TArgCase{
                                               L"%1; %2; %3", {L"p", L"q", L"r"}, L"p; q; r"}));

struct TNumberCase {
    const wchar_t* Locale;
    double Value;
    bool Decimal;
    const wchar_t* Expected;
};

class NumberForm : public ::testing::TestWithParam<TNumberCase> {};

TEST_P(NumberForm, GroupsAsTheLocaleDoes) {
    const TNumberCase& c = GetParam();
    EXPECT_EQ(c.Decimal ? LocaleDecimal(c.Value, c.Locale)
                        : LocaleNumber(std::int64_t(c.Value), c.Locale),
              c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberForm,
                         ::testing::Values(TNumberCase{L"en-US", 1234567, false, L"1,234,567"},
                                           TNumberCase{L"de-DE", 1234567, false, L"1.234.567"},
                                           TNumberCase{L"en-US", 999, false, L"999"},
                                           TNumberCase{L"en-US", -1234, false, L"-1,234"},
                                           TNumberCase{L"en-US", 1234.25, true, L"1,234.2"},
                                           TNumberCase{L"de-DE", 12.5, true, L"12,5"},
                                           TNumberCase{L"de-DE", 0.04, true, L"0,0"}));

TEST(Mnemonic, AmpersandsGoOneDoubledStays) {
    EXPECT_EQ(WithoutMnemonic(L"Add f&older..."), L"Add folder...");
    EXPECT_EQ(WithoutMnemonic(L"Salt && pepper"), L"Salt & pepper");
}

// ---------------------------------------------------------------- Collections

karbules::TCollectionRow Row(std::optional<std::int64_t> karbules, std::optional<double> chance,
                             std::int32_t index, std::int32_t round, std::string trouble) {
    karbules::TCollectionRow row;
    row.Source = "C:\\data\\wisdom.txt";
    row.Karbules = karbules;
    row.Chance = chance;
    row.Progress = {index, round};
    row.Trouble = std::move(trouble);
    return row;
}

struct TCellsCase {
    const char* Name;
    karbules::TCollectionRow Row;
    std::vector<std::wstring> Expected;
};

class CollectionRowCells : public ::testing::TestWithParam<TCellsCase> {};

TEST_P(CollectionRowCells, CountTheWalkAsAPersonDoes) {
    EXPECT_EQ(CollectionCells(GetParam().Row), GetParam().Expected);
}

// The chance in the user's own decimal form.
std::wstring Percent(double value) {
    return LocaleDecimal(value) + L"%";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CollectionRowCells,
    ::testing::Values(
        // Not yet walked: the first karbule is due, in the first round.
        TCellsCase{"Fresh",
                   Row(5, 0.5, -1, 0, ""),
                   {L"C:\\data\\wisdom.txt", L"5", Percent(50.0), L"1 of 25", L"1", L"ok"}},
        TCellsCase{"Walked",
                   Row(40, 0.125, 25, 24, ""),
                   {L"C:\\data\\wisdom.txt", L"40", Percent(12.5), L"25 of 25", L"27", L"ok"}},
        // Unreadable: unknown counts said as "?", the trouble in place of "ok";
        // a stored index below -1 still counts the first karbule as due.
        TCellsCase{
            "Missing",
            Row(std::nullopt, std::nullopt, -7, 0, "missing: no such file"),
            {L"C:\\data\\wisdom.txt", L"?", L"?", L"1 of 25", L"1", L"missing: no such file"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CollectionsSummary, SaysWhatToDoWhenNothingIsSelected) {
    EXPECT_EQ(CollectionsSummary({}), L"No karbule files are selected; add files or a folder");
}

TEST(CollectionsSummary, UnknownTotalIsAQuestionMark) {
    karbules::TCollectionsView view;
    view.Pondered = false;
    view.Rows = {Row(std::nullopt, 1.0, -1, 0, "missing: x"), Row(3, 0.0, -1, 0, "")};
    EXPECT_EQ(CollectionsSummary(view), L"Every file equally likely; files: 2; karbules: ?");
    view.Pondered = true;
    view.Karbules = 8;
    EXPECT_EQ(CollectionsSummary(view),
              L"Weighted by the number of karbules; files: 2; karbules: 8");
}

} // namespace
