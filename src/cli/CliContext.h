#pragma once

#include "pick/FileList.h"
#include "session/Session.h"

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace karbules::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailed = 1;
inline constexpr int ExitUsage = 2;

// A wrong command line: reported with a pointer to --help, exit code 2.
class EUsage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What standard output is: whether a terminal shows it, and the character
// set of the locale (nl_langinfo(CODESET)).
struct TOutputTerminal {
    bool IsTerminal = false;
    std::string Charset;
};

// What every command gets: the settings file, its own arguments (after the
// command's name), the three streams and what standard output is.
struct TContext {
    std::string IniFileName;
    std::vector<std::string> Args;
    std::istream& In;
    std::ostream& Out;
    std::ostream& Err;
    TOutputTerminal Terminal;
};

// Writes a message to err as one line: "karbules-cli: " and the text, its
// line breaks (a message box's) made spaces. Everything on standard error
// but the source lines of -c and -m goes through here, so that a script can
// tell the two apart.
void Tell(std::ostream& err, std::string_view message);

std::string Absolute(const std::string& path);

// The selection, with a warning on err when the settings list too many files.
const TFileList& LoadList(TSession& session, std::ostream& err);

// Checks that everything written so far reached standard output; throws a
// message naming standard output and the system's reason.
void RequireWritten(std::ostream& out);

} // namespace karbules::cli
