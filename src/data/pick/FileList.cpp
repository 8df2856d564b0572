#include "pick/FileList.h"

#include "store/Settings.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"
#include "text/UsualFunctions.h"

#include <algorithm>
#include <limits>

namespace karbules {

namespace {

const std::string TotalKey = "Total karbules";
const std::string CountKey = "Count";
const std::string ErrorText = "<Error>";

std::string FileKey(int i) {
    return "File" + std::to_string(i);
}
std::string ValueKey(int i) {
    return "Value" + std::to_string(i);
}

// A running value in decimal when it reads as the settings file's integers
// do ("$10" and "0x10" are 16), so that every reader of it agrees; any other
// text as it stands, for the pick to report.
std::string RunningValue(const std::string& text) {
    const auto value = ParseInt32(text);
    return value ? std::to_string(*value) : text;
}

// The total of the first `count` files of a cut selection: their own last
// running value, so that a pick draws among them alone; none (-1, a uniform
// pick) when that value cannot be read.
std::int32_t CutTotal(const TFileList& list, std::int32_t stored) {
    if (stored < 0 || list.CumulativeValues.empty()) return stored;
    const auto last = ParseInt32(list.CumulativeValues.back());
    if (!last || *last < 0) return -1;
    return std::min(stored, *last);
}

} // namespace

TFileList LoadFileList(const TIniFile& ini, std::string* warning) {
    TFileList list;
    list.TotalKarbules = ini.ReadInteger(GeneralSection, TotalKey, -1);
    int count = ini.ReadInteger(GeneralSection, CountKey, 0);
    if (warning) warning->clear();
    const bool cut = count > MaxIndexFiles;
    if (cut) {
        if (warning)
            *warning =
                FormatText(TranslateCore("The settings file %s lists %s karbule files; "
                                         "only the first %s are used"),
                           {ini.FileName(), std::to_string(count), std::to_string(MaxIndexFiles)});
        count = MaxIndexFiles;
    }
    for (int i = 0; i < count; ++i) {
        list.IndexFiles.push_back(ini.ReadString(GeneralSection, FileKey(i), ErrorText));
        list.CumulativeValues.push_back(
            RunningValue(ini.ReadString(GeneralSection, ValueKey(i), ErrorText)));
    }
    if (cut) list.TotalKarbules = CutTotal(list, list.TotalKarbules);
    return list;
}

int IndexOfLargest(const std::vector<std::int64_t>& weights, int n) {
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (weights[i] > weights[best]) best = i;
    return best;
}

namespace {

// Each lift takes from the weight that is largest at that moment: sound
// while 5 % of the total is no more than any file's even share.
std::vector<std::int64_t> LiftFromTheLargest(std::vector<std::int64_t> weights,
                                             std::int64_t total) {
    const std::int64_t floor = total * 5 / 100;
    const int n = static_cast<int>(weights.size());
    for (int i = 0; i < n; ++i) {
        if (weights[i] >= floor) continue;
        const int donor = IndexOfLargest(weights, n);
        weights[donor] -= floor - weights[i];
        weights[i] = floor;
    }
    return weights;
}

// Lifts to the floor and takes what that costs from the weights above it,
// each in proportion to how far it stands above the floor. The floor is at
// most half an even share, so at least half of the total still follows the
// files' sizes; the sum stays the same and the order of sizes is kept.
std::vector<std::int64_t> LiftInProportion(std::vector<std::int64_t> weights, std::int64_t total) {
    const auto n = static_cast<std::int64_t>(weights.size());
    const std::int64_t floor = std::min(total * 5 / 100, total / (2 * n));
    std::int64_t deficit = 0;
    std::int64_t excess = 0;
    for (const std::int64_t w : weights) {
        if (w < floor)
            deficit += floor - w;
        else
            excess += w - floor;
    }
    // What stays above the floor; not above 0 only for a total that is not
    // the weights' sum.
    const std::int64_t keep = excess - deficit;
    if (deficit == 0 || keep <= 0) return weights;
    struct TShare {
        std::int64_t Remainder;
        std::size_t Position;
    };
    std::vector<TShare> shares;
    std::int64_t given = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= floor) {
            weights[i] = floor;
            continue;
        }
        const std::int64_t part = (weights[i] - floor) * keep; // below 2^62
        weights[i] = floor + part / excess;
        given += part / excess;
        shares.push_back({part % excess, i});
    }
    // What the rounding down left goes one each to the largest remainders:
    // of two weights, the larger never has the smaller remainder unless it
    // also has the larger whole part.
    std::stable_sort(shares.begin(), shares.end(),
                     [](const TShare& a, const TShare& b) { return a.Remainder > b.Remainder; });
    for (std::int64_t k = 0; k < keep - given; ++k)
        ++weights[shares[static_cast<std::size_t>(k)].Position];
    return weights;
}

} // namespace

std::vector<std::int64_t> LiftToFloor(std::vector<std::int64_t> weights, std::int64_t total) {
    if (weights.size() <= FloorOfFivePercentFiles)
        return LiftFromTheLargest(std::move(weights), total);
    return LiftInProportion(std::move(weights), total);
}

TFileList SelectKarbuleFiles(TIniFile& ini, const std::vector<std::string>& indexFiles) {
    const int n = static_cast<int>(indexFiles.size());
    if (n > MaxIndexFiles)
        throw EKarbuleError(
            FormatText(TranslateCore("Too many index files selected: %s; at most %s can be used"),
                       {std::to_string(n), std::to_string(MaxIndexFiles)}));

    // Count first: a file that cannot be read stops the command before
    // anything in memory or in the settings file has changed.
    std::vector<std::int64_t> weights;
    std::int64_t total = 0;
    for (const auto& file : indexFiles) {
        const auto lines = CountStringListLines(file);
        // Every later pick from it would fail: refuse it now, while nothing changed.
        if (lines == 0)
            throw EKarbuleError(FormatText(
                TranslateCore(
                    "The index file %s holds no lines; create the index of its karbule file again"),
                {file}));
        if (lines > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
            total + static_cast<std::int64_t>(lines) > std::numeric_limits<std::int32_t>::max())
            throw EKarbuleError(FormatText(
                TranslateCore("Too many karbules in the selected index files (%s)"), {file}));
        weights.push_back(static_cast<std::int64_t>(lines));
        total += static_cast<std::int64_t>(lines);
    }
    weights = LiftToFloor(std::move(weights), total);

    TFileList list;
    list.IndexFiles = indexFiles;
    list.TotalKarbules = static_cast<std::int32_t>(total);
    ini.Update([&](TIniFile& w) {
        w.WriteInteger(GeneralSection, CountKey, n);
        std::int64_t sum = 0;
        for (int i = 0; i < n; ++i) {
            sum += weights[i];
            w.WriteInteger(GeneralSection, ValueKey(i), sum);
            list.CumulativeValues.push_back(std::to_string(sum));
            w.WriteString(GeneralSection, FileKey(i), indexFiles[i]);
        }
        w.WriteInteger(GeneralSection, TotalKey, total);
    });
    return list;
}

} // namespace karbules
