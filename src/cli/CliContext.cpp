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

const TFileList& LoadList(TSession& session, std::ostream& err) {
    const TFileList& list = session.Selection();
    if (!session.SelectionWarning().empty()) Tell(err, session.SelectionWarning());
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
