#include "win32/StatusTexts.h"

namespace {

std::uint64_t MegabytesUp(std::uint64_t bytes) {
    return (bytes + (std::uint64_t(1) << 20) - 1) >> 20;
}

} // namespace

std::wstring NothingSelectedCaption() {
    return L"No karbule files";
}

std::wstring NothingSelectedText() {
    return L"There is no karbule files selected. To add files to the karbule files list, first "
           L"create an index for each file using \"File/Create indexes\" and then select the all "
           L"the indexes you want to use with \"File/Select karbule files\".";
}

std::wstring NothingSelectedStatus() {
    return L"Go to \"File/Create indexes\" to create indexes for the karbule files";
}

std::wstring NotAKarbuleFileText(const std::wstring& karbuleFile) {
    return L"The file\r" + karbuleFile + L"\rdon't appear to be a karbule file";
}

// The English texts keep the plural for every count.
std::wstring CreatedIndexesText(int count) {
    return L"Created " + std::to_wstring(count) + L" indexes successfully";
}

std::wstring SelectedIndexFilesText(int count) {
    return L"Selected " + std::to_wstring(count) + L" index files";
}

std::wstring AppendedToFavoritesText(const std::wstring& favoritesFile) {
    return L"Current karbule appended to " + favoritesFile;
}

std::wstring ShowingFavoritesText(const std::wstring& favoritesFile) {
    return L"Showing favorites file (" + favoritesFile + L")";
}

std::wstring ShowingKarbuleText(const std::wstring& karbuleFile) {
    return L"Showing a karbule from " + karbuleFile;
}

std::wstring FavoritesLeftOutText(std::uint64_t shownBytes, std::uint64_t fileBytes) {
    return L"(Earlier favorites left out: the last " + std::to_wstring(MegabytesUp(shownBytes)) +
           L" MB of a " + std::to_wstring(MegabytesUp(fileBytes)) + L" MB file are shown.)";
}
