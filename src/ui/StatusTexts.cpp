/*
 * Builds translated sentences for the main window, filling in paths, counts and sizes. The
 * functions keep no state, and each looks its text up when called, so the translators installed at
 * that moment decide the language.
 */
#include "ui/StatusTexts.h"

#include <QCoreApplication>

namespace {

// Adding one byte less than a megabyte before the shift rounds up: 0 gives 0, 1 and 1048576 give
// 1, 1048577 gives 2.
std::uint64_t MegabytesUp(std::uint64_t bytes) {
    return (bytes + (std::uint64_t(1) << 20) - 1) >> 20;
}

} // namespace

QString NothingSelectedCaption() {
    return QCoreApplication::translate("TfMain", "No karbule files");
}

QString NothingSelectedText() {
    return QCoreApplication::translate(
        "TfMain", "There is no karbule files selected. To add files to the karbule files list, "
                  "first create an index for each file using \"File/Create indexes\" and then "
                  "select the all the indexes you want to use with \"File/Select karbule "
                  "files\".");
}

QString NothingSelectedStatus() {
    return QCoreApplication::translate(
        "TfMain", "Go to \"File/Create indexes\" to create indexes for the karbule files");
}

QString NotAKarbuleFileText(const QString& karbuleFile) {
    QString text =
        QCoreApplication::translate("TfMain", "The file\n%1\ndon't appear to be a karbule file")
            .arg(karbuleFile);
    // The breaks are changed after the lookup, since the source text with its "\n" is the key a
    // translation is found by.
    return text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

// The English texts keep the plural for every count.
QString CreatedIndexesText(int count) {
    // The count both replaces %n and lets a translation choose its plural form; without a
    // translation, 1 gives "Created 1 indexes successfully".
    return QCoreApplication::translate("TfMain", "Created %n indexes successfully", nullptr, count);
}

QString SelectedIndexFilesText(int count) {
    return QCoreApplication::translate("TfMain", "Selected %n index files", nullptr, count);
}

QString AddedCollectionsText(int count) {
    return QCoreApplication::translate("TfMain", "Added %n karbule files", nullptr, count);
}

QString AppendedToFavoritesText(const QString& favoritesFile) {
    return QCoreApplication::translate("TfMain", "Current karbule appended to %1")
        .arg(favoritesFile);
}

QString ShowingFavoritesText(const QString& favoritesFile) {
    return QCoreApplication::translate("TfMain", "Showing favorites file (%1)").arg(favoritesFile);
}

QString FavoritesLeftOutText(std::uint64_t shownBytes, std::uint64_t fileBytes) {
    // The first arg fills %1 and the second %2: 1048576 of 2621440 bytes reads as the last 1 MB of
    // a 3 MB file.
    return QCoreApplication::translate(
               "TfMain", "(Earlier favorites left out: the last %1 MB of a %2 MB file are shown.)")
        .arg(MegabytesUp(shownBytes))
        .arg(MegabytesUp(fileBytes));
}
