#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace karbules {

// Every failure of the core travels as this exception; its message names the
// file and the reason, ready for the error report of whichever face shows it.
class EKarbuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that could not be opened for reading at all: missing, a folder, no
// regular file, a refused link. The message is "Cannot open file <path>:
// <reason>".
class ECannotOpen : public EKarbuleError {
public:
    using EKarbuleError::EKarbuleError;
};

// "Cannot open file <path>", followed by the system's reason for errno, as
// ECannotOpen.
[[noreturn]] void RaiseCannotOpen(const std::string& path, int errorNumber);
// The same for the error a call of os/ reported.
[[noreturn]] void RaiseCannotOpen(const std::string& path, const std::error_code& error);

// "<what> <path>: <system reason>" for other input/output failures; what is
// a text marked with N_(), translated here.
[[noreturn]] void RaiseFileError(const std::string& what, const std::string& path, int errorNumber);
[[noreturn]] void RaiseFileError(const std::string& what, const std::string& path,
                                 const std::error_code& error);

// "<what> <path>: <reason>" in the user's language: what (marked with N_())
// is translated here, reason is given translated.
std::string FileErrorText(const std::string& what, const std::string& path,
                          const std::string& reason);

} // namespace karbules
