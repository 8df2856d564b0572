#include "KarbuleError.h"

#include <cstring>

namespace karbules {

void RaiseCannotOpen(const std::string& path, int errorNumber) {
    RaiseFileError("Cannot open file", path, errorNumber);
}

void RaiseFileError(const std::string& what, const std::string& path, int errorNumber) {
    std::string message = what + " " + path;
    if (errorNumber != 0) message += ": " + std::string(std::strerror(errorNumber));
    throw EKarbuleError(message);
}

} // namespace karbules
