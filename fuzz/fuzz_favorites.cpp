// Appending to favourites: the file afterwards is exactly what it held,
// then every line with CR LF, then three empty lines.
#include "Favorites.h"
#include "FuzzFiles.h"

using namespace karbules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::Parts(data, size);
    const std::string path = fuzz::File("Favorites.txt");
    fuzz::WriteBytes(path, parts[0]);
    TStringList lines(parts.begin() + 1, parts.end());
    AppendToFavorites(path, lines);
    std::string expected = parts[0];
    for (const auto& line : lines)
        expected += line + "\r\n";
    expected += "\r\n\r\n\r\n";
    if (fuzz::ReadBytes(path) != expected) fuzz::Mismatch("appended entry");
    return 0;
}
