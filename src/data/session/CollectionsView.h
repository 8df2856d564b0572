#pragma once

#include "pick/FileList.h"
#include "pick/Picking.h"
#include "session/Session.h"
#include "store/IniFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace karbules {

// One selected karbule file as the collections view shows it.
struct TCollectionRow {
    std::string IndexFile;
    std::string KarbuleFile; // also the name of its progress section
    std::string Source;      // the original text a link of ours stands for, else KarbuleFile
    // The texts its karbule file holds (see KarbuleTexts.h); unset when the
    // file cannot be read.
    std::optional<std::int64_t> Karbules;
    // Its weight as stored (the karbules it had when selected); unset when
    // the stored value cannot be read.
    std::optional<std::int64_t> Weight;
    // Its share of the picks as the draw gives them, 0 to 1; unset when the
    // stored weights cannot be read.
    std::optional<double> Chance;
    TProgress Progress; // as stored, before the walk brings it into range
    // "missing: <reason>" or "unreadable: <reason>" for the karbule file,
    // "index ..." for its index, both joined by "; "; empty when both can be read.
    std::string Trouble;
};

struct TCollectionsView {
    bool Pondered = true; // as the picks weigh the files: unreadable weights count as equal
    std::int32_t TotalKarbules = -1;      // as stored: the weights' total
    std::optional<std::int64_t> Karbules; // the rows' texts, when every one is known
    std::vector<TCollectionRow> Rows;
};

// Why a file cannot be read: "missing: <reason>", "unreadable: <reason>",
// or empty when it can. Nothing is opened, so a FIFO or device is not woken.
std::string FileTrouble(const std::string& path);

// The trouble of a karbule file and of its index, as TCollectionRow holds it.
std::string CollectionTrouble(const std::string& karbuleFile, const std::string& indexFile);

// The selection the session holds, with the chances a pick gives each file
// (weighted by the stored running values when pondered, else equal) and the
// walks as the session last read them. Throws when a stored value is out of
// range, naming the settings file.
TCollectionsView ViewCollections(TSession& session, bool pondered);

// The same for a list of files taken from the selection (the terminal lists
// part of it).
TCollectionsView ViewFileList(TSession& session, const TFileList& list, bool pondered);

// "12.5%": a share with one decimal, as the list of files prints it.
std::string PercentText(double share);

// Starts the walk of these karbule files afresh, leaving every other walk,
// as one replacement of the settings file under the settings lock.
void ResetProgress(TIniFile& ini, const std::vector<std::string>& karbuleFiles);

} // namespace karbules
