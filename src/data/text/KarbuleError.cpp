/*
 * Turns a failed file call into one translated message and throws it: the errno overloads wrap
 * their number and hand on to the error_code ones, which build the text and throw, so both kinds
 * of caller get the same wording.
 */
#include "text/KarbuleError.h"

#include "text/Translate.h"

namespace karbules {

std::string FileErrorText(const std::string& what, const std::string& path,
                          const std::string& reason) {
    // Translators: what failed ("Cannot open file"), the file's path and the
    // reason, often the system's.
    return FormatText(TranslateCore("%s %s: %s"), {TranslateCore(what.c_str()), path, reason});
}

namespace {

std::string SystemErrorText(const std::string& what, const std::string& path,
                            const std::error_code& error) {
    // With no error (errno 0 included) the text ends after the path, without a colon or a reason.
    if (!error) return std::string(TranslateCore(what.c_str())) + " " + path;
    return FileErrorText(what, path, error.message());
}

// errno values belong to the generic category, so message() gives the reason for that errno.
std::error_code FromErrno(int errorNumber) {
    return {errorNumber, std::generic_category()};
}

} // namespace

void RaiseCannotOpen(const std::string& path, int errorNumber) {
    RaiseCannotOpen(path, FromErrno(errorNumber));
}

void RaiseCannotOpen(const std::string& path, const std::error_code& error) {
    throw ECannotOpen(SystemErrorText(N_("Cannot open file"), path, error));
}

void RaiseFileError(const std::string& what, const std::string& path, int errorNumber) {
    RaiseFileError(what, path, FromErrno(errorNumber));
}

void RaiseFileError(const std::string& what, const std::string& path,
                    const std::error_code& error) {
    throw EKarbuleError(SystemErrorText(what, path, error));
}

} // namespace karbules
