/*
 * Turns a failed file operation into an exception whose text names the action, the path and,
 * unless errorNumber is 0, the system's reason, so callers must pass errno on before another call
 * changes it.
 */
#include "KarbuleError.h"

#include <cstring>

namespace karbules {

namespace {

std::string FileErrorText(const std::string& what, const std::string& path, int errorNumber) {
    std::string message = what + " " + path;
    if (errorNumber != 0) message += ": " + std::string(std::strerror(errorNumber));
    return message;
}

} // namespace

void RaiseCannotOpen(const std::string& path, int errorNumber) {
    throw ECannotOpen(FileErrorText("Cannot open file", path, errorNumber));
}

void RaiseFileError(const std::string& what, const std::string& path, int errorNumber) {
    throw EKarbuleError(FileErrorText(what, path, errorNumber));
}

} // namespace karbules
