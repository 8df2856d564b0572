/*
 * Lists or counts a karbule file's texts in one read: the reader reports separators, TTextPlaces
 * turns them into texts, and a callback collects or counts those.
 */
#include "pick/KarbuleTexts.h"

#include "format/LineReader.h"

namespace karbules {

namespace {

template <typename OnText>
std::uint64_t ScanTexts(const std::string& karbuleFile, OnText&& onText) {
    TLineReader reader(karbuleFile);
    TTextPlaces places;
    std::uint64_t separators = 0;
    const std::uint64_t lines = reader.ScanLines(
        0,
        [&](std::uint64_t line) {
            places.Separator(line, onText);
            ++separators;
        },
        [](std::uint64_t, std::uint64_t) {});
    places.End(lines, onText);
    return separators;
}

} // namespace

TKarbuleTexts FindTexts(const std::string& karbuleFile) {
    TKarbuleTexts texts;
    texts.Separators =
        ScanTexts(karbuleFile, [&](std::int64_t after) { texts.After.push_back(after); });
    return texts;
}

std::uint64_t CountTexts(const std::string& karbuleFile) {
    std::uint64_t count = 0;
    ScanTexts(karbuleFile, [&](std::int64_t) { ++count; });
    return count;
}

} // namespace karbules
