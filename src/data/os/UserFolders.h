#pragma once

#include <string>

namespace karbules {

// The folders of the user running the program, by the XDG base directory
// rules, found here once for every caller. A variable counts only when it
// holds an absolute path: unset, empty or relative, it is ignored and the
// folder lies under the home folder instead. The home folder is $HOME when
// that is an absolute path, else the one the user database gives the user
// running, else "/". Computes only: nothing is made on disk.
//
// On Windows the folders are the user's known folders: the home is the
// profile (HOME, which POSIX shells there set, is not read), the config and
// data homes are the roaming application data (%APPDATA%), the cache and the
// runtime folder the local one (%LOCALAPPDATA%). The XDG variables still move
// a folder, so that tests and portable set-ups can, but only when they hold
// an absolute path of Windows ("C:\...", "\\server\..."); a POSIX shell's
// "/home/..." is ignored.
std::string HomeFolder();

// $XDG_CONFIG_HOME, else <home>/.config.
std::string ConfigHome();

// $XDG_DATA_HOME, else <home>/.local/share.
std::string DataHome();

// $XDG_CACHE_HOME, else <home>/.cache.
std::string CacheHome();

// $XDG_RUNTIME_DIR, else CacheHome(): the rules ask for a replacement of
// the user's own when the session sets none, and the cache is one a user
// always has.
std::string RuntimeFolder();

} // namespace karbules
