// karbules-cli in the user's language: messages, the help, plurals and the
// core's errors follow the locale; what scripts and files read does not.
#include "CliFixture.h"
#include "GeneratedLocales.h"

#include <sstream>

namespace karbules::test {
namespace {

// Runs the command under a chosen locale and compares what it prints with the exact bytes expected
// in German, French or English. RunIn puts a locale in force for a single command, and
// KarbuleFiles lays down the small texts that the tests index and search. Wrong command lines,
// file errors, counts, the help and the question of reset are each checked for their wording. The
// last test turns this round: it repeats one series of commands per language and requires equal
// settings and list tables. Accented letters and quotes are written as UTF-8 bytes.
const std::string Nb = "\xC2\xA0"; // French puts a no-break space before ":" and in quotes
const std::string German = "de_DE.UTF-8";
const std::string French = "fr_FR.UTF-8";

class CliLanguage : public Cli {
protected:
    // The scope is a local, so the locale stays in force until Run has returned and its result is
    // complete. The next call then starts from its own locale.
    TRun RunIn(const TLocale& locale, const std::string& arguments, const std::string& input = "") {
        TLocaleScope scope(locale);
        return Run(arguments, input);
    }
    // Three kinds of input: a.txt holds three texts between two separators, b.txt two texts, and
    // plain.txt no separator, so that index makes nothing of it.
    void KarbuleFiles() {
        WriteBytes(dir.File("a.txt"), "first\n%\nsecond\n%\nthird\n");
        WriteBytes(dir.File("b.txt"), "one\n%\ntwo\n");
        WriteBytes(dir.File("plain.txt"), "no separator here\n");
    }
};

// Every row is a wrong command line, so none needs a karbule file: the code is 2, the message goes
// to standard error and standard output stays empty.
TEST_F(CliLanguage, MessagesFollowTheLocale) {
    const std::string seeHelp = " (see karbules-cli --help)\n";
    struct TRow {
        const char* name;
        // Filled in the order LANG, LANGUAGE, LC_ALL, LC_MESSAGES, as the rows on precedence show:
        // in {German, "fr"} the second value wins and the message is French.
        TLocale locale;
        std::string arguments;
        int code;
        std::string err;
    };
    // Some literals are split right after a \x escape because such an escape takes in every hex
    // digit that follows: "\x9E" joined to "bogus" would swallow the b.
    const std::vector<TRow> table = {
        {"German",
         {German},
         "bogus",
         2,
         "karbules-cli: unbekannter Befehl \xE2\x80\x9E"
         "bogus\xE2\x80\x9C (siehe karbules-cli --help)\n"},
        {"French",
         {French},
         "bogus",
         2,
         "karbules-cli: commande inconnue \xC2\xAB" + Nb + "bogus" + Nb +
             "\xC2\xBB (voir karbules-cli --help)\n"},
        {"LANGUAGE before LANG",
         {German, "fr"},
         "list x",
         2,
         "karbules-cli: list n'accepte aucun argument (voir karbules-cli --help)\n"},
        {"LC_MESSAGES before LANG",
         {"C.UTF-8", std::nullopt, std::nullopt, German},
         "list x",
         2,
         "karbules-cli: list nimmt keine Argumente an (siehe karbules-cli --help)\n"},
        {"LC_ALL before all",
         {German, std::nullopt, "C.UTF-8", French},
         "list x",
         2,
         "karbules-cli: list takes no arguments" + seeHelp},
        // The C locale is English whatever LANGUAGE asks for.
        {"C ignores LANGUAGE",
         {"C", "de"},
         "next -x",
         2,
         "karbules-cli: unknown option -x" + seeHelp},
        {"an unknown locale is English",
         {"xx_YY.UTF-8"},
         "next -x",
         2,
         "karbules-cli: unknown option -x" + seeHelp},
        {"a flag's value, German",
         {German},
         "next -n many",
         2,
         "karbules-cli: -n braucht eine ganze Zahl ab 0 (siehe karbules-cli --help)\n"},
        {"a flag's value, French",
         {French},
         "next -n many",
         2,
         "karbules-cli: -n attend un nombre entier sup\xC3\xA9rieur ou \xC3\xA9gal \xC3\xA0 0 "
         "(voir "
         "karbules-cli --help)\n"},
    };
    for (const auto& row : table) {
        const TRun run = RunIn(row.locale, row.arguments);
        EXPECT_EQ(run.code, row.code) << row.name;
        EXPECT_EQ(run.err, row.err) << row.name;
        EXPECT_EQ(run.out, "") << row.name;
    }
}

// The core's errors are translated too, the system's reason with them.
TEST_F(CliLanguage, CoreErrorsFollowTheLocale) {
    // The command names the file relative to the test's folder, but the message gives its full
    // path.
    const std::string missing = dir.File("missing.txt");
    // The German and French rows end before the system's reason, so only the start of those
    // messages is compared. The English row holds the whole line, reason included.
    const std::vector<std::pair<std::string, std::string>> table = {
        {German, "karbules-cli: Fehler beim \xC3\x96"
                 "ffnen der Datei " +
                     missing + ": "},
        {French, "karbules-cli: Impossible d'ouvrir le fichier " + missing + Nb + ": "},
        {"C.UTF-8", "karbules-cli: Cannot open file " + missing + ": No such file or directory\n"},
    };
    for (const auto& [lang, start] : table) {
        const TRun run = RunIn({lang}, "index missing.txt");
        EXPECT_EQ(run.code, 1) << lang;
        // substr from 0 accepts a message shorter than the expected start, so a missing or cut
        // message fails the comparison instead of throwing.
        EXPECT_EQ(run.err.substr(0, start.size()), start) << lang;
    }
    // The search's own; the reason after it is RE2's, in English.
    KarbuleFiles();
    const std::vector<std::pair<std::string, std::string>> patterns = {
        {German, "karbules-cli: \xE2\x80\x9E(\xE2\x80\x9C ist kein g\xC3\xBCltiges Suchmuster: "},
        {French, "karbules-cli: \xC2\xAB" + Nb + "(" + Nb + "\xC2\xBB n'est pas un motif valide" +
                     Nb + ": "},
    };
    for (const auto& [lang, start] : patterns) {
        // The pattern is a group left open, which cannot be compiled. The single quotes keep the
        // bracket an ordinary word when the line is split as a shell would.
        const TRun run = RunIn({lang}, "next -m '(' a.txt");
        EXPECT_EQ(run.err.substr(0, start.size()), start) << lang;
    }
}

TEST_F(CliLanguage, CountsTakeTheLanguagesPluralForms) {
    KarbuleFiles();
    struct TRow {
        std::string lang;
        std::string files;
        std::string out;
    };
    // French takes the singular for 0 as for 1; German and English the plural.
    const std::vector<TRow> table = {
        {German, "a.txt", "1 Index erstellt\n"},
        {German, "a.txt b.txt", "2 Indizes erstellt\n"},
        {German, "plain.txt", "0 Indizes erstellt\n"},
        {French, "a.txt", "1 index cr\xC3\xA9\xC3\xA9\n"},
        {French, "a.txt b.txt", "2 index cr\xC3\xA9\xC3\xA9s\n"},
        {French, "plain.txt", "0 index cr\xC3\xA9\xC3\xA9\n"},
        {"C.UTF-8", "plain.txt", "Created 0 indexes\n"},
    };
    // Only the wording is compared here, not the exit code, as plain.txt is refused while the
    // count is still printed.
    for (const auto& row : table)
        EXPECT_EQ(RunIn({row.lang}, "index " + row.files).out, row.out) << row.lang << row.files;
}

TEST_F(CliLanguage, HelpIsTranslatedWhole) {
    const TRun german = RunIn({German}, "--help");
    // rfind from position 0 can match only at the very start, so this asks whether the help begins
    // with the usage line.
    EXPECT_EQ(german.out.rfind("Aufruf: karbules-cli [--settings DATEI] BEFEHL", 0), 0u);
    EXPECT_NE(german.out.find("\nEinstellungsdatei: " + dir.File("s.ini") + "\n"),
              std::string::npos);
    const TRun french = RunIn({French}, "--help");
    EXPECT_EQ(french.out.rfind("utilisation" + Nb + ": karbules-cli [--settings FICHIER]", 0), 0u);
    // Every option keeps its name in every language.
    const TRun english = RunIn({"C"}, "--help");
    for (const char* option :
         {"--settings", "--version", "--short", "--long", "--length", "--source", "--equal",
          "--files", "--rot13", "--all", "--match", "--ignore-case", "--raw", "--seed", "--yes"}) {
        EXPECT_NE(english.out.find(option), std::string::npos) << option;
        EXPECT_NE(german.out.find(option), std::string::npos) << option;
        EXPECT_NE(french.out.find(option), std::string::npos) << option;
    }
}

TEST_F(CliLanguage, ResetTakesTheLanguagesYes) {
    KarbuleFiles();
    ASSERT_EQ(Run("index a.txt").code, 0);
    ASSERT_EQ(Run("select a.txt.ndx").code, 0);
    struct TRow {
        std::string lang;
        std::string answer;
        bool reset;
    };
    // The English y is accepted in German too, in addition to j and Ja, while j means nothing in
    // the C locale.
    const std::vector<TRow> table = {
        {German, "j", true},     {German, "Ja", true},  {German, "y", true},
        {German, "nein", false}, {French, "oui", true}, {French, "o", true},
        {French, "non", false},  {"C", "j", false},
    };
    for (const auto& row : table) {
        const TRun run = RunIn({row.lang}, "reset", row.answer + "\n");
        EXPECT_EQ(run.code, 0) << row.lang << row.answer;
        // A refused reset is no error: it also ends with 0, so an empty standard output is what
        // tells it from one carried out.
        EXPECT_EQ(!run.out.empty(), row.reset) << row.lang << row.answer;
    }
    const TRun german = RunIn({German}, "reset", "j\n");
    // The question goes to standard error, which leaves standard output to the confirmation alone.
    EXPECT_NE(german.err.find(" [j/N] "), std::string::npos);
    EXPECT_EQ(german.out, "Alle Karbule-Dateien beginnen von vorn\n");
}

// Scripts read the settings and the table of list; neither speaks the
// user's language.
TEST_F(CliLanguage, SettingsAndListColumnsAreTheSameInEveryLanguage) {
    KarbuleFiles();
    WriteBytes(dir.File("c.txt"), "x\n%\ny\n%\nz\n");
    // Fixed seeds make the picks repeatable, so a difference between the settings can only come
    // from the language. The --yes spares reset its question, for which no input is given.
    const std::vector<std::string> commands = {"index a.txt b.txt", "select a.txt.ndx b.txt.ndx",
                                               "next --seed 3",     "next --seed 4",
                                               "add c.txt",         "next -e --seed 5",
                                               "remove b.txt",      "next --seed 6",
                                               "reset --yes",       "next --seed 7"};
    std::vector<std::string> settings;
    std::vector<std::string> tables;
    for (const std::string lang : {"C", German.c_str(), French.c_str()}) {
        // Each language must start without a selection or a round left by the one before. The
        // texts and the indexes beside them stay.
        std::filesystem::remove(dir.File("s.ini"));
        std::filesystem::remove_all(dir.File("data"));
        for (const auto& command : commands)
            ASSERT_EQ(RunIn({lang}, command).code, 0) << lang << ": " << command;
        settings.push_back(ReadBytes(dir.File("s.ini")));
        const std::string list = RunIn({lang}, "list").out;
        // Drops the first line of list and keeps the table from its column headings on.
        tables.push_back(list.substr(list.find('\n') + 1));
    }
    // Index 0 is the C locale, 1 German and 2 French, in the order of the loop above.
    EXPECT_EQ(settings[1], settings[0]) << "German";
    EXPECT_EQ(settings[2], settings[0]) << "French";
    EXPECT_EQ(tables[1], tables[0]) << "German";
    EXPECT_EQ(tables[2], tables[0]) << "French";
    // Checked in the English table alone; the two comparisons before it carry the same headings
    // over to German and French.
    EXPECT_NE(tables[0].find(" karbules  weight   chance  round   index  karbule file\n"),
              std::string::npos);
}

} // namespace
} // namespace karbules::test
