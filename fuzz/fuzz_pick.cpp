// Picking: from a fresh start, as many picks as the walk has places show
// every place once (the top of the file and each separator), whatever the
// file and the seed; each pick shows what reading that place gives. An
// index line past the end of the file is an error.
#include "FuzzFiles.h"
#include "pick/FileList.h"
#include "pick/IndexFile.h"
#include "pick/Picking.h"
#include "store/IniFile.h"
#include "text/KarbuleError.h"

#include <set>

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
    TMersenneRandom random(data[0]);
    std::set<std::int32_t> places;
    for (std::uint64_t i = 0; i <= index.Separators; ++i) {
        const TPickResult pick = PickKarbule(ini, list, data[0] & 1, random);
        places.insert(pick.Shown.Index);
        const auto lines = fuzz::ReferenceLines(text);
        std::int64_t separator = -1;
        if (pick.Shown.Index >= 0) {
            std::int64_t seen = -1;
            for (std::size_t l = 0; l < lines.size(); ++l)
                if (lines[l] == "%" && ++seen == pick.Shown.Index) separator = std::int64_t(l);
        }
        if (pick.Lines != ReadKarbule(karbules, separator, false)) fuzz::Mismatch("karbule shown");
        StoreProgress(ini, pick);
    }
    if (places.size() != index.Separators + 1) fuzz::Mismatch("one walk shows every place once");

    // The walk now stands on a separator, which this index puts past the end.
    fuzz::WriteBytes(index.IndexFile, std::to_string(fuzz::ReferenceLines(text).size()) + "\r\n");
    try {
        PickKarbule(ini, list, data[0] & 1, random);
        fuzz::Mismatch("an index line past the end refused");
    } catch (const EKarbuleError&) {
    }
    return 0;
}
