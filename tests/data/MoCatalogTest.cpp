/*
 * Builds compiled catalogues in memory and checks that TMoCatalog finds their texts or refuses
 * them with an error. TMoBytes collects entries and header settings and lays them out as bytes.
 * Sample makes one such catalogue and ExpectSample holds the answers it must give, so the two
 * change together. The damage tests cut or overwrite the sample's bytes, so they rest on its
 * layout and little-endian words. TTestFile puts bytes on disk for the tests of Load, and the last
 * tests load catalogues from KARBULES_LOCALE_DIR.
 */
#include "text/MoCatalog.h"

#include "text/KarbuleError.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace karbules {
namespace {

using namespace std::string_literals;

// The bytes of a compiled catalogue, laid out as msgfmt lays them out:
// the header, the two tables, then the texts, each ending in NUL.
class TMoBytes {
public:
    // Entries stay in the order added, not sorted. A text may hold NULs, which part the forms of a
    // plural, so such literals need the s suffix.
    TMoBytes& Add(std::string original, std::string translation) {
        FEntries.emplace_back(std::move(original), std::move(translation));
        return *this;
    }
    TMoBytes& BigEndian() {
        FBig = true;
        return *this;
    }
    // Lets a test write a wrong signature; the layout stays as it was.
    TMoBytes& Magic(std::uint32_t magic) {
        FMagic = magic;
        return *this;
    }
    TMoBytes& Revision(std::uint32_t revision) {
        FRevision = revision;
        return *this;
    }

    std::string Bytes() const {
        const auto count = static_cast<std::uint32_t>(FEntries.size());
        // The header is seven words, 28 bytes, and a table row is two, a length and an offset.
        // With Sample's 5 entries the originals' table starts at 28, the translations' at 68 and
        // the texts at 108.
        const std::uint32_t originals = 28, translations = originals + 8 * count;
        std::string texts;
        std::string tables[2];
        std::uint32_t at = translations + 8 * count;
        for (int side = 0; side < 2; ++side)
            for (const auto& entry : FEntries) {
                // Side 0 writes all originals and side 1 all translations, into one run of texts.
                const std::string& text = side == 0 ? entry.first : entry.second;
                Word(tables[side], static_cast<std::uint32_t>(text.size()));
                // The offset is taken before the text is appended, so it names the text's first
                // byte. In Sample the empty original lies at 108 and "Open" at 109, after the
                // first one's NUL. The length leaves the closing NUL out.
                Word(tables[side], at + static_cast<std::uint32_t>(texts.size()));
                texts += text + '\0';
            }
        std::string bytes;
        // The 0 is the size of the hash table, so there is none, and its offset just points at the
        // texts.
        for (const std::uint32_t w : {FMagic, FRevision, count, originals, translations, 0u, at})
            Word(bytes, w);
        return bytes + tables[0] + tables[1] + texts;
    }

private:
    // Appends one word byte by byte, whatever the machine's own order: the magic 0x950412de begins
    // with 0x95 in big-endian and with 0xde otherwise. Texts do not pass through here, so
    // BigEndian leaves them alone.
    void Word(std::string& out, std::uint32_t w) const {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(w >> (FBig ? 24 - 8 * i : 8 * i));
    }

    std::vector<std::pair<std::string, std::string>> FEntries;
    std::uint32_t FMagic = 0x950412de;
    std::uint32_t FRevision = 0;
    bool FBig = false;
};

// The entry with the empty original carries these fields. By this rule n = 1 gives form 0, and 0
// or 2 gives form 1.
const std::string GermanHeader = "Content-Type: text/plain; charset=UTF-8\n"
                                 "Language: de\n"
                                 "Plural-Forms: nplurals=2; plural=(n != 1);\n";

TMoBytes Sample() {
    TMoBytes mo;
    // The byte \x04 parts a context from its text. A hex escape takes in every hex digit after it,
    // so a text beginning with A to F would need the literal split there.
    mo.Add("", GermanHeader)
        .Add("Open", "Öffnen")
        .Add("menu\x04Open", "Öffnen…")
        .Add("%d file\0%d files"s, "%d Datei\0%d Dateien"s)
        .Add("Quit", "Beenden");
    return mo;
}

void ExpectSample(const TMoCatalog& catalogue) {
    // Five entries were added, but the header is not counted.
    EXPECT_EQ(catalogue.Size(), 4u);
    EXPECT_EQ(catalogue.Find("Open"), "Öffnen");
    EXPECT_EQ(catalogue.Find("Quit"), "Beenden");
    EXPECT_EQ(catalogue.Find("menu", "Open"), "Öffnen…");
    // An unknown context does not fall back on the "Open" that has none.
    EXPECT_EQ(catalogue.Find("toolbar", "Open"), std::nullopt);
    EXPECT_EQ(catalogue.Find("Close"), std::nullopt);
    // The header is no text, and a plural's English forms are found by the
    // first alone.
    EXPECT_EQ(catalogue.Find(""), std::nullopt);
    EXPECT_EQ(catalogue.Find("%d file"), "%d Datei");
    EXPECT_EQ(catalogue.Find("%d files"), std::nullopt);
    EXPECT_EQ(catalogue.Plural("%d file", "%d files", 1), "%d Datei");
    EXPECT_EQ(catalogue.Plural("%d file", "%d files", 0), "%d Dateien");
    EXPECT_EQ(catalogue.Plural("%d file", "%d files", 2), "%d Dateien");
    EXPECT_EQ(catalogue.HeaderField("Language"), "de");
    // A missing header field reads as an empty string, while a missing text is nullopt.
    EXPECT_EQ(catalogue.HeaderField("Last-Translator"), "");
}

TEST(MoCatalog, FindsTextsContextsAndPluralsInEitherByteOrder) {
    ExpectSample(TMoCatalog(Sample().Bytes(), "sample.mo"));
    ExpectSample(TMoCatalog(Sample().BigEndian().Bytes(), "sample.mo"));
    // Revision 1 (with system-dependent strings, none here) reads the same.
    ExpectSample(TMoCatalog(Sample().Revision(0x00010001).Bytes(), "sample.mo"));
}

TEST(MoCatalog, AnUntranslatedPluralTakesTheEnglishForm) {
    const TMoCatalog catalogue(Sample().Bytes(), "sample.mo");
    EXPECT_EQ(catalogue.Plural("%d line", "%d lines", 1), "%d line");
    EXPECT_EQ(catalogue.Plural("%d line", "%d lines", 0), "%d lines");
    // A catalogue made from no bytes still answers, with the English forms.
    const TMoCatalog empty;
    EXPECT_EQ(empty.Find("Open"), std::nullopt);
    EXPECT_EQ(empty.Plural("%d line", "%d lines", 3), "%d lines");
}

TEST(MoCatalog, TakesTheHeadersRuleAndTheFirstFormWhenFormsAreMissing) {
    TMoBytes mo;
    mo.Add("", "Plural-Forms: nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;\n")
        .Add("%d day\0%d days"s, "one\0two\0many"s)
        .Add("%d week\0%d weeks"s, "only one form");
    const TMoCatalog catalogue(mo.Bytes(), "three.mo");
    EXPECT_EQ(catalogue.Plural("%d day", "%d days", 1), "one");
    EXPECT_EQ(catalogue.Plural("%d day", "%d days", 2), "two");
    // The rule gives 2 for n = 9, the third form.
    EXPECT_EQ(catalogue.Plural("%d day", "%d days", 9), "many");
    // The rule asks for form 2 here too, but the entry has one form, so that one is taken rather
    // than the English plural.
    EXPECT_EQ(catalogue.Plural("%d week", "%d weeks", 9), "only one form");
    // No header at all: English's rule.
    const TMoCatalog plain(TMoBytes().Add("%d day\0%d days"s, "a\0b"s).Bytes(), "plain.mo");
    EXPECT_EQ(plain.Plural("%d day", "%d days", 1), "a");
    EXPECT_EQ(plain.Plural("%d day", "%d days", 0), "b");
}

// A damaged catalogue is refused with its name and the reason, never read
// past its end.
struct TDamageCase {
    const char* Name;
    std::string Bytes;
    // A part of the expected message, not the whole of it.
    const char* Reason;
};

// Overwrites the four bytes from at with w in little-endian order, so it suits bytes made without
// BigEndian. All four must lie within bytes, which is a copy: the caller's string stays as it was.
std::string Patched(std::string bytes, std::size_t at, std::uint32_t w) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(w >> (8 * i));
    return bytes;
}

class DamagedCatalogue : public testing::TestWithParam<TDamageCase> {};

TEST_P(DamagedCatalogue, IsRefusedWithItsNameAndReason) {
    try {
        TMoCatalog(GetParam().Bytes, "broken.mo");
        // Reached when the constructor did not throw. An exception of an unrelated type is not
        // caught below and fails the test as well.
        FAIL() << "read a damaged catalogue";
    } catch (const EKarbuleError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("broken.mo"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().Reason), std::string::npos) << message;
    }
}

// Patched offsets are header words: 8 is the count, 12 the originals' table. The huge values catch
// sums done in 32 bits: 0xfffffff8 plus 40 bytes of table wraps to 32, which would seem to lie
// inside the file. The names become test names, so they must be unique and hold letters and digits
// alone.
INSTANTIATE_TEST_SUITE_P(
    MoCatalog, DamagedCatalogue,
    testing::Values(
        TDamageCase{"Empty", "", "too short"},
        TDamageCase{"HeaderCut", Sample().Bytes().substr(0, 20), "too short"},
        TDamageCase{"NoCatalogue", std::string(64, 'x'), "not a compiled message catalogue"},
        TDamageCase{"WrongMagic", Sample().Magic(0x950412df).Bytes(), "not a compiled"},
        TDamageCase{"FutureRevision", Sample().Revision(0x00020000).Bytes(), "revision"},
        TDamageCase{"TablesCut", Sample().Bytes().substr(0, 40), "tables lie past the end"},
        TDamageCase{"TextsCut", Sample().Bytes().substr(0, Sample().Bytes().size() - 10),
                    "past the end"},
        TDamageCase{"HugeCount", Patched(Sample().Bytes(), 8, 0xffffffff), "past the end"},
        TDamageCase{"TableOffsetWraps", Patched(Sample().Bytes(), 12, 0xfffffff8), "past the end"},
        // The first original's length, then its offset.
        TDamageCase{"HugeLength", Patched(Sample().Bytes(), 28, 0xffffffff), "past the end"},
        TDamageCase{"HugeOffset", Patched(Sample().Bytes(), 32, 0xfffffff0), "past the end"},
        TDamageCase{"BadPluralRule",
                    TMoBytes().Add("", "Plural-Forms: nplurals=2; plural=(n !=;\n").Bytes(),
                    "plural rule"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MoCatalog, EveryCutOfAFileIsRefusedOrReadWhole) {
    const std::string bytes = Sample().Bytes();
    // Size 0 is an empty file, and the largest size lacks one byte. Each cut must either throw an
    // error naming the file or, at that largest size, give the whole sample.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        try {
            // Only the last text's closing NUL may go: the texts are whole.
            ExpectSample(TMoCatalog(bytes.substr(0, size), "cut.mo"));
            EXPECT_EQ(size, bytes.size() - 1);
        } catch (const EKarbuleError& e) {
            EXPECT_NE(std::string(e.what()).find("cut.mo"), std::string::npos);
        }
    }
}

// Copies the bytes unchanged; the char8_t type tells std::filesystem that they are UTF-8.
std::u8string Utf8(std::string_view text) {
    return {text.begin(), text.end()};
}

// A file of this test's own in the temporary folder, removed afterwards.
class TTestFile {
public:
    // The running test's name is part of the path, so this works only inside a test. Two files of
    // one test share a path unless their name arguments differ.
    explicit TTestFile(const std::string& bytes, std::u8string name = u8"")
        : FPath(std::filesystem::temp_directory_path() /
                (u8"karbules-mo-" +
                 Utf8(testing::UnitTest::GetInstance()->current_test_info()->name()) + name +
                 u8".mo")) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before a test loads them. Binary mode keeps Windows from changing line ends.
        std::ofstream(FPath, std::ios::binary) << bytes;
    }
    ~TTestFile() {
        // With an error code, remove reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove(FPath, ignored);
    }
    // The path in UTF-8, as the core takes every name.
    std::string Path() const {
        const std::u8string path = FPath.u8string();
        return {path.begin(), path.end()};
    }

private:
    std::filesystem::path FPath;
};

TEST(MoCatalog, LoadsAFileAndNamesOneItCannotRead) {
    const TTestFile good(Sample().Bytes());
    ExpectSample(TMoCatalog::Load(good.Path()));
    // A name beyond ASCII, which Windows' narrow file names would garble.
    const TTestFile named(Sample().Bytes(), u8"-Übersetzung-€");
    ExpectSample(TMoCatalog::Load(named.Path()));

    // Takes the same path as good and overwrites its bytes, so good has to be loaded before this.
    // The cut at 60 falls inside the originals' table, which runs from 28 to 68.
    const TTestFile cut(Sample().Bytes().substr(0, 60));
    try {
        TMoCatalog::Load(cut.Path());
        FAIL() << "read a cut catalogue";
    } catch (const EKarbuleError& e) {
        EXPECT_NE(std::string(e.what()).find(cut.Path()), std::string::npos) << e.what();
    }
    const std::string missing = good.Path() + ".missing";
    try {
        TMoCatalog::Load(missing);
        FAIL() << "read a missing catalogue";
    } catch (const ECannotOpen& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
    }
}

// The project's own catalogues, as the build compiled them with msgfmt.
struct TProjectCase {
    const char* Language;
    std::uint64_t Count;
    // Still holds %d, as Plural chooses a form but does not put the number in.
    const char* Expected;
};

class ProjectCatalogue : public testing::TestWithParam<TProjectCase> {};

TEST_P(ProjectCatalogue, ReadsWhatMsgfmtCompiled) {
    const std::string file =
        std::string(KARBULES_LOCALE_DIR) + "/" + GetParam().Language + "/LC_MESSAGES/karbules.mo";
    const TMoCatalog catalogue = TMoCatalog::Load(file);
    // A floor rather than an exact count, so adding texts does not break the test.
    EXPECT_GT(catalogue.Size(), 100u);
    EXPECT_EQ(catalogue.HeaderField("Language"), GetParam().Language);
    EXPECT_EQ(catalogue.Plural("Added %d karbule file", "Added %d karbule files", GetParam().Count),
              GetParam().Expected);
}

// German and French differ at 0: German takes the plural, French the singular. A reader that used
// English's rule for both would fail the French case.
INSTANTIATE_TEST_SUITE_P(MoCatalog, ProjectCatalogue,
                         testing::Values(TProjectCase{"de", 1, "%d Karbule-Datei hinzugefügt"},
                                         TProjectCase{"de", 0, "%d Karbule-Dateien hinzugefügt"},
                                         TProjectCase{"fr", 0, "%d fichier karbule ajouté"},
                                         TProjectCase{"fr", 2, "%d fichiers karbule ajoutés"}));

TEST(MoCatalog, FindsTheProjectsTexts) {
    const TMoCatalog catalogue =
        TMoCatalog::Load(std::string(KARBULES_LOCALE_DIR) + "/de/LC_MESSAGES/karbules.mo");
    // The English text is the key and must match the catalogue's original byte for byte.
    EXPECT_EQ(catalogue.Find("Unknown option '%s'."), "Unbekannte Option „%s“.");
    EXPECT_EQ(catalogue.Find("-delay counts only as the first argument."),
              "-delay zählt nur als erstes Argument.");
}

} // namespace
} // namespace karbules
