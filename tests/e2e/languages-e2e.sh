#!/usr/bin/env bash
# The real program in German and in French, on a private X server (Xvfb, no
# window manager), driven by xdotool: the windows' titles must be the
# translated ones, and a screenshot of each window is kept for a person to
# read.
#
#   languages-e2e.sh BIN_DIR SHOT_DIR
#
# BIN_DIR holds the built "karbules"; a copy runs from a temporary tree laid
# out as the build folder is (bin/ beside share/), so it finds the
# translations the same way. Screenshots go to SHOT_DIR/<language>/.
# Exit codes: 0 passed, 1 failed, 77 skipped (a tool missing).
set -euo pipefail
# shellcheck source=tests/e2e/e2e-common.sh
source "$(dirname "$0")/e2e-common.sh"

if [ $# -ne 2 ]; then
    echo "usage: $0 BIN_DIR SHOT_DIR" >&2
    exit 1
fi
bin_dir=$(realpath "$1")
shot_root=$2

require_tools Xvfb xdotool import
require_program "$bin_dir"

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-languages.XXXXXX")
program_pid=

cleanup() {
    end_process "$program_pid"
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    show_file "program output" "$work/program.log"
    report_xvfb "$work"
    exit 1
}

start_xvfb "$work" || fail "no X server"
mkdir -p "$work/locales"

# shot NAME: the whole screen, as there is no window manager to frame one.
shot() {
    import -window root "$shot_dir/$1.png"
    note "screenshot $shot_dir/$1.png"
}

# window TITLE: the id of a visible window of exactly that title, once
# there is one (false after ten seconds).
window() {
    wait_for xdotool search --onlyvisible --name "^$1\$" || return 1
    xdotool search --onlyvisible --name "^$1\$" | head -n 1
}

# key_to TITLE KEYS...: the keys to the window of that title. Without a
# window manager they go to the window holding the focus.
key_to() {
    local title=$1 id
    shift
    id=$(window "$title") || fail "no window \"$title\" ($language)"
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key "$@"
    sleep 0.5
}

# run_language LANGUAGE LOCALE OPTIONS_TITLE FIND_TITLE ABOUT_TITLE HELP_KEY USAGE_WORD
#              UNKNOWN_OPTION_WORDS COLLECTIONS_TITLE SEARCH_TITLE
run_language() {
    language=$1
    local locale=$2 options=$3 find=$4 about=$5
    shot_dir="$shot_root/$language"
    mkdir -p "$shot_dir"
    local tree="$work/$language"
    mkdir -p "$tree/bin" "$tree/share/karbules" "$tree/home" "$tree/runtime"
    chmod 700 "$tree/runtime"
    cp "$bin_dir/karbules" "$tree/bin/karbules"
    cp -r "$bin_dir/../share/karbules/translations" "$tree/share/karbules/"
    [ -d "$bin_dir/../share/locale" ] && cp -r "$bin_dir/../share/locale" "$tree/share/"

    note "$language: $locale"
    # The core's messages come through the C library, which needs the
    # locale itself: made here, in a folder of the test's own.
    localedef -i "${locale%.*}" -f UTF-8 "$work/locales/$locale" 2>/dev/null ||
        note "no locale $locale could be made: the core's messages stay English"
    # The answers on the terminal come before any window.
    local usage
    usage=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" LOCPATH="$work/locales" \
        HOME="$tree/home" XDG_CONFIG_HOME="$tree/home/.config" "$tree/bin/karbules" --help |
        head -n 1)
    case $usage in
    "$7 karbules "*) note "karbules --help: $usage" ;;
    *) fail "karbules --help is not translated ($language): $usage" ;;
    esac
    local refused
    refused=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" LOCPATH="$work/locales" \
        HOME="$tree/home" "$tree/bin/karbules" --bogus 2>&1 >/dev/null || true)
    case $refused in
    "karbules: $8 "*) note "karbules --bogus: $refused" ;;
    *) fail "karbules --bogus is not answered in the language ($language): $refused" ;;
    esac

    env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG="$locale" LOCPATH="$work/locales" \
        QT_QPA_PLATFORM=xcb HOME="$tree/home" \
        XDG_CONFIG_HOME="$tree/home/.config" XDG_RUNTIME_DIR="$tree/runtime" \
        "$tree/bin/karbules" >"$work/program.log" 2>&1 &
    program_pid=$!

    # No collection is selected yet: the window says so in a message box
    # first, in the language too.
    wait_for xdotool search --onlyvisible --name '.' || fail "no window at all ($language)"
    sleep 1
    shot message-box
    xdotool key Return
    sleep 0.5
    window Karbules >/dev/null || fail "no main window ($language)"
    shot main-window

    key_to Karbules ctrl+o
    shot options
    key_to "$options" Escape

    key_to Karbules ctrl+f
    shot find
    key_to "$find" Escape

    key_to Karbules ctrl+l
    window "$9" >/dev/null || fail "no window \"$9\" ($language)"
    shot collections
    key_to "$9" Escape

    key_to Karbules ctrl+m
    window "${10}" >/dev/null || fail "no window \"${10}\" ($language)"
    shot search
    key_to "${10}" Escape

    # Help is the bar's last menu, About its last item.
    key_to Karbules alt+"$6"
    shot help-menu
    xdotool key Up Return
    sleep 0.5
    window "$about" >/dev/null || fail "no window \"$about\" ($language)"
    shot about
    key_to "$about" Escape

    end_process "$program_pid"
    program_pid=
}

run_language de de_DE.UTF-8 Einstellungen Suchen "Über Karbules" h "Aufruf:" "Unbekannte Option" \
    Sammlungen "Sammlungen durchsuchen"
# French puts a no-break space before the colon.
run_language fr fr_FR.UTF-8 "Préférences" Rechercher "À propos de Karbules" a "utilisation :" \
    "Option inconnue" Collections "Chercher dans les collections"
echo "PASS: the windows speak German and French; screenshots in $shot_root"
