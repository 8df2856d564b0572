#pragma once

#include <string>
#include <vector>

namespace karbules {

// What the window program's command line asks for.
struct TCommandLine {
    bool Delayed = false; // "-delay" first: a start at login, after the wait
    bool Notify = false;  // "--notify": a notification instead of the window
    bool Next = false;    // "--next": a running window shows another karbule
    bool Help = false;    // "-h", "--help"
    bool Version = false; // "-v", "--version"
    // Why the line is not understood, for one line on standard error; empty
    // when it is.
    std::string Error;
};

// Reads the arguments after the program's name. "-delay" counts only as
// the exact first argument, as the autostart entry writes it; the other
// options may stand anywhere, as "--help" or "-help" alike. An unknown
// option, a value after a switch or "-delay" in another place is an error;
// other words are ignored, and so is "-session ID", with which a session
// manager restores the program.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

} // namespace karbules
