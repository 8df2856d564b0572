/*
 * Prints the command line's help text as a run of translatable blocks, followed by the path of the
 * settings file in use. The blocks are constants that hold the untranslated text, and PrintHelp
 * looks up each translation only while printing. That order matters: main binds the translations
 * at run time, after these constants exist. Nothing here parses or enforces a flag, so a change to
 * a command or default elsewhere needs the same change in the wording here.
 */
#include "cli/Usage.h"

#include "text/Translate.h"

#include <ostream>

namespace karbules::cli {

namespace {

// The help in parts, each one text for the translators; a part keeps its
// column of descriptions.
const char* const UsageSynopsis =
    N_("usage: karbules-cli [--settings FILE] COMMAND [ARGUMENT...]\n"
       "       karbules-cli [--settings FILE] [next] [FLAGS] [FILE...]\n"
       "       karbules-cli -h | --help | --version\n");

// Descriptions start after 25 characters. The --settings line is already 34 wide, so its
// description moves to a line of its own at that column.
const char* const UsageOptions =
    N_("options, before the command:\n"
       "  --settings FILE, --settings=FILE\n"
       "                         use this settings file instead of the usual one\n"
       "  -h, --help             print this help and the settings file in use\n"
       "      --version          print the version\n");

// The next entry takes 24 characters and leaves a single space before its description, so a longer
// form would need its description on the following line.
const char* const UsageCommands =
    N_("commands:\n"
       "  index FILE...          index karbule files (writes FILE.ndx)\n"
       "  select INDEXFILE...    pick karbules from these index files\n"
       "  add PATH...            make karbule files, or the files of folders, usable\n"
       "                         and select them; read-only ones are linked from\n"
       "                         $XDG_DATA_HOME/karbules/collections/ and indexed there\n"
       "  remove PATH...         take files (or a folder's files) out of the selection;\n"
       "                         the links, indexes and folders add made go\n"
       "  next [FLAGS] [FILE...] print the next karbule (also without a command)\n"
       "  reset [--yes]          show every karbule again from the start; asks first\n"
       "                         (on standard error) unless --yes is given\n"
       "  list                   the selected files, their chance and progress; a file\n"
       "                         that is missing or unreadable is marked so, with why\n");

// The 160 repeats the default of TNextOptions::Divide by hand; change both together. A karbule of
// exactly 160 bytes counts as short, one of 161 as long.
const char* const UsageFlags =
    N_("flags of next:\n"
       "  -s, --short            only short karbules (at most -n bytes)\n"
       "  -l, --long             only long karbules (more than -n bytes)\n"
       "  -n, --length N         the length that divides short from long (160)\n"
       "  -c, --source           print the karbule's file on standard error\n"
       "  -e, --equal            every selected file equally likely\n"
       "  -f, --files            print the files and their chances, and exit\n"
       "  -o, --rot13            only ROT13 files (names ending in -o)\n"
       "  -a, --all              all files (the default)\n"
       "  -m, --match PATTERN    print every karbule with a line that matches the\n"
       "                         extended regular expression, each followed by a\n"
       "                         line %; its file goes to standard error\n"
       "  -i, --ignore-case      ignore letter case in -m\n"
       "      --raw              print the file's bytes as they are; otherwise, in a\n"
       "                         UTF-8 locale, each line that is not UTF-8 is read as\n"
       "                         Windows-1252 and printed in UTF-8 (to a terminal,\n"
       "                         control characters show as ^[ and the like)\n"
       "      --seed N           seed the random choice\n"
       "  FILE...                pick once from these karbule files, leaving the\n"
       "                         selection and the walk untouched\n");

// The prefix lets a script tell messages from the bare paths of -c and -m; ResetCommand writes its
// question with the same prefix.
const char* const UsageStandardError =
    N_("standard error: every message is one line starting \"karbules-cli: \"; the\n"
       "file that -c and -m print is a line of its own, the file's full path alone\n");

// Partial success counts as failed: IndexCommand returns ExitFailed if one file is no karbule
// file, even though it still prints its count. Declining the reset question counts as done.
const char* const UsageExitStatus =
    N_("exit status: 0 done, 1 failed (no karbule fits, nothing matches, a file or\n"
       "standard output could not be read or written), 2 a wrong command line\n");

// These are the general rules for where files live; the path that applies to this run comes from
// PrintHelp's last line.
const char* const UsageFiles =
    N_("files:\n"
       "  settings file          Karbules.ini beside a copy run from its build folder\n"
       "                         or a folder it was unpacked into; for an installed\n"
       "                         copy $XDG_CONFIG_HOME/Karbules/Karbules.ini\n"
       "                         ($XDG_CONFIG_HOME: ~/.config)\n"
       "  favourites file        the settings' \"Favorites\" value when stored; else\n"
       "                         Favorites.txt beside a copy that keeps its settings\n"
       "                         there, $XDG_DATA_HOME/karbules/Favorites.txt for an\n"
       "                         installed copy ($XDG_DATA_HOME: ~/.local/share)\n"
       "  collections folder     $XDG_DATA_HOME/karbules/collections/\n"
       "  cache folder           $XDG_CACHE_HOME/karbules/ ($XDG_CACHE_HOME: ~/.cache)\n");

} // namespace

void PrintHelp(std::ostream& out, const std::string& settingsFile) {
    // The order here is the order on screen, and a new block is printed only once it is listed
    // here.
    const char* const parts[] = {UsageSynopsis,      UsageOptions,    UsageCommands, UsageFlags,
                                 UsageStandardError, UsageExitStatus, UsageFiles};
    // Empty for the first block, so the help doesn't open with a blank line.
    const char* separator = "";
    for (const char* part : parts) {
        // Blocks skip FormatText, so the bare % in the text of -m is printed as it stands.
        out << separator << TranslateCore(part);
        // Each block ends its own last line, so this one extra line end makes a blank line between
        // blocks.
        separator = "\n";
    }
    // Translators: the last line of --help, then the file's path.
    out << '\n' << FormatText(TranslateCore("settings file: %s"), {settingsFile}) << '\n';
}

} // namespace karbules::cli
