#include "IndexFile.h"

#include "AtomicFile.h"
#include "LineReader.h"

#include <charconv>
#include <optional>

namespace karbules {

std::string IndexFileName(const std::string& karbuleFile) {
    return karbuleFile + ".ndx";
}

TIndexResult CreateIndex(const std::string& karbuleFile) {
    TIndexResult result;
    result.IndexFile = IndexFileName(karbuleFile);
    TLineReader reader(karbuleFile);
    // The writer is made at the first separator, so that a file without
    // any leaves nothing behind.
    std::optional<TAtomicFileWriter> writer;
    char number[24];
    reader.ScanLines([&](std::uint64_t line, bool isSeparator) {
        if (!isSeparator) return;
        if (!writer) writer.emplace(result.IndexFile, "Cannot create file");
        char* end = std::to_chars(number, number + sizeof number - 2, line).ptr;
        *end++ = '\r';
        *end++ = '\n';
        writer->Write(std::string_view(number, static_cast<std::size_t>(end - number)));
        ++result.Separators;
    });
    if (writer) writer->Commit();
    return result;
}

std::string NotAKarbuleFileText(const std::string& karbuleFile) {
    return "The file\r" + karbuleFile + "\rdon't appear to be a karbule file";
}

std::string CreatedIndexesText(int count) {
    return "Created " + std::to_string(count) + " indexes successfully";
}

} // namespace karbules
