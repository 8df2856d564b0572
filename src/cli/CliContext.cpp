#include "CliContext.h"

#include "FdOutput.h"
#include "KarbuleError.h"
#include "TerminalText.h"

#include <cstring>
#include <filesystem>
#include <ostream>

namespace karbules::cli {

void Tell(std::ostream& err, std::string_view message) {
    err << "karbules-cli: " << OneLineText(message) << '\n';
}

std::string Absolute(const std::string& path) {
    if (path.empty()) throw EKarbuleError("Cannot open file '': an empty name names no file");
    return std::filesystem::absolute(path).lexically_normal().string();
}

TFileList LoadList(const TIniFile& ini, std::ostream& err) {
    std::string warning;
    auto list = LoadFileList(ini, &warning);
    if (!warning.empty()) Tell(err, warning);
    return list;
}

void RequireWritten(std::ostream& out) {
    out.flush();
    if (out) return;
    const int error = WriteError(out);
    throw EKarbuleError("cannot write to standard output" +
                        (error ? ": " + std::string(std::strerror(error)) : std::string()));
}

} // namespace karbules::cli
