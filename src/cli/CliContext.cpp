/*
 * Shared steps of the commands: one-line messages, absolute paths, loading the selection, and a
 * last check of the output.
 */
#include "cli/CliContext.h"

#include "cli/FdOutput.h"
#include "format/TerminalText.h"
#include "os/Paths.h"
#include "text/KarbuleError.h"
#include "text/Translate.h"

#include <filesystem>
#include <ostream>

namespace karbules::cli {

void Tell(std::ostream& err, std::string_view message) {
    err << "karbules-cli: " << OneLineText(message) << '\n';
}

std::string Absolute(const std::string& path) {
    if (path.empty())
        throw EKarbuleError(FileErrorText(N_("Cannot open file"), "''",
                                          TranslateCore("an empty name names no file")));
    // Works on the text alone: in folder /home, "a/../b" becomes /home/b, even if a is a symbolic
    // link or does not exist.
    return os::TextOf(std::filesystem::absolute(os::PathOf(path)).lexically_normal());
}

const TFileList& LoadList(TSession& session, std::ostream& err) {
    const TFileList& list = session.Selection();
    if (!session.SelectionWarning().empty()) Tell(err, session.SelectionWarning());
    return list;
}

void RequireWritten(std::ostream& out) {
    // A failed write may show only when the buffer is emptied, so the stream is tested after the
    // flush.
    out.flush();
    if (out) return;
    const std::error_code error = WriteError(out);
    const std::string what = TranslateCore("cannot write to standard output");
    throw EKarbuleError(error ? what + ": " + error.message() : what);
}

} // namespace karbules::cli
