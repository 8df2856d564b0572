// Appending to favourites: the file afterwards is exactly what it held,
// then every line with CR LF, then three empty lines. Reading back a part
// of it gives the lines of the file from where that part starts.
#include "FuzzFiles.h"
#include "session/Favorites.h"

#include <cstdlib>

using namespace karbules;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The append notes its length in the program's own folder: here, not
    // the user's.
    static const bool isolated = ::setenv("XDG_DATA_HOME", fuzz::Folder(), 1) == 0;
    (void)isolated;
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

    const std::size_t maxBytes = parts[0].size() % 64;
    const TFavoritesView view = ReadFavorites(path, maxBytes);
    if (view.FileBytes != expected.size() || view.LeftOutBytes > expected.size())
        fuzz::Mismatch("favourites sizes");
    if (expected.size() > maxBytes && view.LeftOutBytes + maxBytes + 1 < expected.size())
        fuzz::Mismatch("favourites read more than asked");
    if (view.Lines != SplitLines(expected.substr(view.LeftOutBytes)))
        fuzz::Mismatch("favourites part");
    return 0;
}
