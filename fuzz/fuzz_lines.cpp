// The line reader and the index builder: the lines read, the lines counted
// and the separators indexed agree with the plain line rule.
#include "FuzzFiles.h"
#include "format/LineReader.h"
#include "format/StringList.h"
#include "pick/IndexFile.h"

using namespace karbules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::File("karbules.txt");
    fuzz::WriteBytes(path, text);
    const auto expected = fuzz::ReferenceLines(text);

    TLineReader reader(path);
    std::vector<std::string> read;
    for (std::string line; reader.ReadLine(line);)
        read.push_back(line);
    if (read != expected) fuzz::Mismatch("lines read");

    // A file is indexed when it has a separator and some place between
    // separators (or before the first) holds at least one line.
    std::string index;
    bool someText = false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] == "%")
            index += std::to_string(i) + "\r\n";
        else
            someText = true;
    }
    const bool indexed = !index.empty() && someText;
    std::remove((path + ".ndx").c_str());
    const auto result = CreateIndex(path);
    if (indexed != (result.Separators != 0)) fuzz::Mismatch("separators counted");
    if (indexed && fuzz::ReadBytes(path + ".ndx") != index) fuzz::Mismatch("index");

    // The scanner stops at a byte 0x00 as the text loader does.
    const auto beforeNul = fuzz::ReferenceLines(text.substr(0, text.find('\0')));
    std::string line;
    const std::uint64_t wanted = size % 7;
    if (ScanStringList(path, wanted, &line) != beforeNul.size()) fuzz::Mismatch("lines counted");
    if (line != (wanted < beforeNul.size() ? beforeNul[wanted] : std::string()))
        fuzz::Mismatch("line kept");
    return 0;
}
