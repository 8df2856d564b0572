/*
 * Cuts bytes from memory or from a file into lines and joins lines back into text; the file
 * functions all read through TLineReader with TTextEnd::AtNul, so that they cut lines alike.
 */
#include "format/StringList.h"

#include "format/LineReader.h"
#include "format/LineScanner.h"

namespace karbules {

TStringList SplitLines(const std::string& text, TTextEnd textEnd) {
    TStringList lines;
    TLineCursor cursor(text.data(), text.size(), textEnd);
    for (std::string_view line; cursor.Next(line);)
        lines.emplace_back(line);
    return lines;
}

TStringList LoadStringList(const std::string& path) {
    TLineReader reader(path, TTextEnd::AtNul);
    TStringList lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

std::uint64_t ScanStringList(const std::string& path, std::uint64_t wanted, std::string* line,
                             std::size_t maxLine) {
    if (line) line->clear();
    TLineReader reader(path, TTextEnd::AtNul);
    std::uint64_t count = 0;
    if (line) {
        // With wanted 2 and five lines, two are skipped, the third goes into *line and the scan
        // carries on from 3 to give 5. A file of two lines returns 2 from the next check.
        count = reader.SkipLines(wanted);
        if (count < wanted || !reader.ReadLine(*line, maxLine)) return count;
        ++count;
    }
    return reader.ScanLines(
        count, [](std::uint64_t) {}, [](std::uint64_t, std::uint64_t) {});
}

std::uint64_t CountStringListLines(const std::string& path) {
    return ScanStringList(path, 0, nullptr);
}

std::string JoinLinesCrLf(const TStringList& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

} // namespace karbules
