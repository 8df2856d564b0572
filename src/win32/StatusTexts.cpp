/*
 * Builds the texts that the window reports, each from a wording passed through Tr or TrN. Arg then
 * puts file names and sizes in the places marked %1 and %2, while counts go to TrN for %n.
 */
#include "win32/StatusTexts.h"

#include "win32/WindowText.h"

#include <algorithm>

namespace {

// The context for the texts here, except the one in ShowingKarbuleText, which is looked up under
// "TKarbuleArea".
const char* const Context = "TfMain";

// Adding one byte less than a megabyte before the shift rounds up: 0 stays 0, 1 and 1048576 bytes
// give 1, and 1048577 gives 2.
std::uint64_t MegabytesUp(std::uint64_t bytes) {
    return (bytes + (std::uint64_t(1) << 20) - 1) >> 20;
}

} // namespace

std::wstring NothingSelectedCaption() {
    return Tr(Context, "No karbule files");
}

std::wstring NothingSelectedText() {
    return Tr(Context, "There is no karbule files selected. To add files to the karbule files "
                       "list, first create an index for each file using \"File/Create indexes\" "
                       "and then select the all the indexes you want to use with \"File/Select "
                       "karbule files\".");
}

std::wstring NothingSelectedStatus() {
    return Tr(Context, "Go to \"File/Create indexes\" to create indexes for the karbule files");
}

std::wstring NotAKarbuleFileText(const std::wstring& karbuleFile) {
    std::wstring text =
        Arg(Tr(Context, "The file\n%1\ndon't appear to be a karbule file"), {karbuleFile});
    // Done last, on the finished text, so the wording handed to Tr keeps its line feeds.
    std::replace(text.begin(), text.end(), L'\n', L'\r');
    return text;
}

// The English texts keep the plural for every count.
std::wstring CreatedIndexesText(int count) {
    return TrN(Context, "Created %n indexes successfully", count);
}

std::wstring SelectedIndexFilesText(int count) {
    return TrN(Context, "Selected %n index files", count);
}

std::wstring AppendedToFavoritesText(const std::wstring& favoritesFile) {
    return Arg(Tr(Context, "Current karbule appended to %1"), {favoritesFile});
}

std::wstring ShowingFavoritesText(const std::wstring& favoritesFile) {
    return Arg(Tr(Context, "Showing favorites file (%1)"), {favoritesFile});
}

std::wstring ShowingKarbuleText(const std::wstring& karbuleFile) {
    return Arg(Tr("TKarbuleArea", "Showing a karbule from %1"), {karbuleFile});
}

std::wstring FavoritesLeftOutText(std::uint64_t shownBytes, std::uint64_t fileBytes) {
    // With 1572864 bytes shown of 3145728, the note speaks of the last 2 MB of a 3 MB file.
    return Arg(Tr(Context, "(Earlier favorites left out: the last %1 MB of a %2 MB file are "
                           "shown.)"),
               {std::to_wstring(MegabytesUp(shownBytes)), std::to_wstring(MegabytesUp(fileBytes))});
}
