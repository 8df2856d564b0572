// Reading one karbule: the lines after the separator named, up to the next
// "%", ROT13 decoded when asked, as the plain line rule gives them.
#include "FuzzFiles.h"
#include "pick/Picking.h"

using namespace karbules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::int64_t separator = static_cast<std::int8_t>(data[0]) % 40;
    const bool rot13 = data[1] & 1;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string path = fuzz::File("karbules.txt");
    fuzz::WriteBytes(path, text);

    const auto lines = fuzz::ReferenceLines(text);
    TStringList expected;
    for (std::size_t i = separator < 0 ? 0 : static_cast<std::size_t>(separator) + 1;
         i < lines.size() && lines[i] != "%"; ++i)
        expected.push_back(rot13 ? Rot13(lines[i]) : lines[i]);
    if (ReadKarbule(path, separator, rot13) != expected) fuzz::Mismatch("karbule read");
    if (Rot13(Rot13(text)) != text) fuzz::Mismatch("ROT13 is its own inverse");
    return 0;
}
