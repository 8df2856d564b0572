/*
 * Splits text into lines, from memory or from a file, and joins them again with CR LF. The file
 * functions share TLineReader and end the text at a NUL; ScanStringList can fetch one line and
 * count the lines in the same pass.
 */
#include "StringList.h"

#include "LineReader.h"
#include "LineScanner.h"

namespace karbules {

TStringList SplitLines(const std::string& text, bool stopAtNul) {
    TStringList lines;
    const std::size_t end = stopAtNul ? text.find('\0') : std::string::npos;
    const std::size_t size = end == std::string::npos ? text.size() : end;
    std::size_t start = 0;
    while (start < size) {
        // n is the line's length without its break. For "a\r\nb" it is 1, next becomes 2 and then
        // 3 past the LF, so CR LF makes no empty line between. A break at the very end adds no
        // line.
        const std::size_t n = FindLineEnd(text.data() + start, size - start);
        lines.emplace_back(text, start, n);
        std::size_t next = start + n + 1;
        if (next < size && text[start + n] == '\r' && text[next] == '\n') ++next;
        start = next;
    }
    return lines;
}

TStringList LoadStringList(const std::string& path) {
    TLineReader reader(path, TLineReader::TTextEnd::AtNul);
    TStringList lines;
    std::string line;
    while (reader.ReadLine(line))
        lines.push_back(line);
    return lines;
}

// wanted counts from 0. With wanted 2 in a file of five lines, two are skipped, the third is read
// and the scan goes on from 3. When the file is too short, the line stays empty.
std::uint64_t ScanStringList(const std::string& path, std::uint64_t wanted, std::string* line,
                             std::size_t maxLine) {
    if (line) line->clear();
    TLineReader reader(path, TLineReader::TTextEnd::AtNul);
    std::uint64_t count = 0;
    if (line) {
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
