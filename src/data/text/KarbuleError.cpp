#include "text/KarbuleError.h"

#include "text/Translate.h"

#include <cstring>

namespace karbules {

std::string FileErrorText(const std::string& what, const std::string& path,
                          const std::string& reason) {
    // Translators: what failed ("Cannot open file"), the file's path and the
    // reason, often the system's.
    return FormatText(TranslateCore("%s %s: %s"), {TranslateCore(what.c_str()), path, reason});
}

namespace {

std::string SystemErrorText(const std::string& what, const std::string& path, int errorNumber) {
    if (errorNumber == 0) return std::string(TranslateCore(what.c_str())) + " " + path;
    return FileErrorText(what, path, std::strerror(errorNumber));
}

} // namespace

void RaiseCannotOpen(const std::string& path, int errorNumber) {
    throw ECannotOpen(SystemErrorText(N_("Cannot open file"), path, errorNumber));
}

void RaiseFileError(const std::string& what, const std::string& path, int errorNumber) {
    throw EKarbuleError(SystemErrorText(what, path, errorNumber));
}

} // namespace karbules
