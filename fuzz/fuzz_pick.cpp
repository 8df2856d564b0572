// Picking: from a fresh start, as many picks as the file has places that
// hold text show each of them once (the top of the file and each separator
// followed by a line that is no separator), whatever the file and the seed;
// each pick shows what reading that place gives. An index line past the end
// of the file is an error.
#include "FuzzFiles.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "pick/Picking.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"

#include <set>
#include <vector>

using namespace karbules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Indexing records what it indexed in the user's cache: keep ours apart.
    static const bool cacheSet = ::setenv("XDG_CACHE_HOME", fuzz::File("cache").c_str(), 1) == 0;
    (void)cacheSet;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string karbules = fuzz::File("k.txt");
    const std::string ini = fuzz::File("pick.ini");
    fuzz::WriteBytes(karbules, text);
    std::remove(ini.c_str());
    std::remove((karbules + ".ndx").c_str());
    const auto index = CreateIndex(karbules);
    if (index.Separators == 0 || index.Separators > 200) return 0;

    TIniFile settings(ini);
    const TFileList list = SelectKarbuleFiles(settings, {index.IndexFile});
    // The places that hold text: -1 for the top, else the separator's number.
    const auto lines = fuzz::ReferenceLines(text);
    std::vector<std::int64_t> separatorLines;
    std::set<std::int32_t> textPlaces;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (lines[l] == "%") {
            separatorLines.push_back(std::int64_t(l));
            continue;
        }
        textPlaces.insert(static_cast<std::int32_t>(separatorLines.size()) - 1);
    }
    TMersenneRandom random(data[0]);
    std::set<std::int32_t> places;
    for (std::size_t i = 0; i < textPlaces.size(); ++i) {
        const TPickResult pick = PickKarbule(ini, list, data[0] & 1, random);
        if (!textPlaces.contains(pick.Shown.Index) || !places.insert(pick.Shown.Index).second)
            fuzz::Mismatch("a place that holds text, not shown before");
        const std::int64_t separator =
            pick.Shown.Index < 0 ? -1 : separatorLines[std::size_t(pick.Shown.Index)];
        if (pick.Lines != ReadKarbule(karbules, separator, false)) fuzz::Mismatch("karbule shown");
        StoreProgress(ini, pick);
    }
    if (places != textPlaces) fuzz::Mismatch("one walk shows every place that holds text once");

    // The walk now stands on a separator, which this index puts past the end.
    fuzz::WriteBytes(index.IndexFile, std::to_string(fuzz::ReferenceLines(text).size()) + "\r\n");
    try {
        PickKarbule(ini, list, data[0] & 1, random);
        fuzz::Mismatch("an index line past the end refused");
    } catch (const EKarbuleError&) {
    }
    return 0;
}
