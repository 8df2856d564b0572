#!/usr/bin/env bash
# End-to-end run of the Windows window, karbules.exe, under wine on a
# private X server with a window manager (openbox), driven with xdotool as
# a user would.
#
#   karbules-win32-e2e.sh KARBULES_EXE SHOT_DIR
#
# The wine prefix is the run's own, with wine's own fonts copied into it so
# every run lays text out alike; the program runs from a folder with a
# blank in its name on drive C:, beside its Karbules.ini.
#
# Run 1 (terminal style, always on top, start with Windows on), started
#   with -delay and a delay written in hexadecimal: it waits; the first
#   karbule is stored in the walk, Space stores one more, Backspace brings
#   back the first; copy, append to favourites and save give the shown
#   lines' bytes; Always on top is switched off; Find selects a word; the
#   Options dialog switches the pondered pick off; the About box opens; Q
#   ends it; the options are written and the Run value holds the quoted
#   path and -delay.
# Run 2 (classic style, start with Windows off): a second start ends and
#   leaves one window; Search collections finds a karbule and shows it,
#   Collections adds a file to the selection; the Run value is removed.
# Run 3 (German): the bar's and the menus' letters are the German ones, and
#   the dialogs have German captions.
#
# Screenshots of both looks are left in SHOT_DIR. Exit codes: 0 passed,
# 1 failed, 77 skipped (a tool missing).
set -euo pipefail
# shellcheck source=tests/e2e/e2e-common.sh
source "$(dirname "$0")/e2e-common.sh"

if [ $# -ne 2 ]; then
    echo "usage: $0 KARBULES_EXE SHOT_DIR" >&2
    exit 1
fi
exe_built=$1
shot_dir=$2
require_tools Xvfb xdotool openbox wine wineserver xclip xprop
[ -f "$exe_built" ] || { echo "FAIL: $exe_built has not been built" >&2; exit 1; }
mkdir -p "$shot_dir"

readonly START_TENTHS=300 PICK_TENTHS=100 EXIT_TENTHS=150
readonly DELAY_MS=1500 # written as $5DC

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-win32-e2e.XXXXXX")
program_pid=
openbox_pid=

use_private_wine "$work"

cleanup() {
    end_process "$program_pid"
    wineserver -k 2>/dev/null || true
    end_process "$openbox_pid"
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$shot_dir/win32-failure.png" 2>/dev/null &&
        echo "screenshot $shot_dir/win32-failure.png" >&2
    show_file Karbules.ini "${ini:-}"
    report_xvfb "$work"
    exit 1
}

# ------------------------------------------------------------ prefix and fixtures

make_wine_prefix

drive_c=$WINEPREFIX/drive_c
app_dir="$drive_c/Karbules app"
mkdir -p "$app_dir" "$drive_c/data" "$drive_c/out"
cp "$exe_built" "$app_dir/karbules.exe"
ini="$app_dir/Karbules.ini"
favorites="$app_dir/Favorites.txt"

# A karbule file: karbules separated by lines that are exactly "%", each
# karbule told apart from the others by its first line.
wisdom="$drive_c/data/wisdom.txt"
printf '%s\r\n' "Well begun is half done." "%" "A stitch in time" "saves nine." "%" \
    "Still waters run deep." "%" "Where there's a will, there's a way." "%" \
    "Fortune favours the bold." >"$wisdom"
awk '{ sub(/\r$/, "") } $0 == "%" { printf "%d\r\n", NR - 1 }' "$wisdom" >"$wisdom.ndx"
wisdom_lines=$(wc -l <"$wisdom.ndx")
section='C:\data\wisdom.txt'

printf '%s\r\n' "[General]" "Always on top=1" "Classic terminal style=1" \
    "Startup delay=\$5DC" "Start with Windows=1" "Total karbules=$wisdom_lines" "Count=1" \
    'File0=C:\data\wisdom.txt.ndx' "Value0=$wisdom_lines" >"$ini"

# ------------------------------------------------------------ settings file

# The value of KEY in SECTION (names in any case), without the CR.
ini_value() {
    SECTION=$2 KEY=$3 awk '
        function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
        BEGIN { ws = tolower(ENVIRON["SECTION"]); wk = tolower(ENVIRON["KEY"]) }
        { sub(/\r$/, "") }
        /^\[.*\]$/ { inside = (tolower(substr($0, 2, length($0) - 2)) == ws); next }
        inside && index($0, "=") > 0 {
            i = index($0, "=")
            if (tolower(trim(substr($0, 1, i - 1))) == wk) { print substr($0, i + 1); found = 1; exit }
        }
        END { exit found ? 0 : 1 }' "$1"
}

set_general() {
    KEY=$1 VALUE=$2 awk '
        BEGIN { want = tolower(ENVIRON["KEY"]) }
        { line = $0; sub(/\r$/, "", line) }
        line ~ /^\[/ { inside = (tolower(line) == "[general]") }
        inside && index(line, "=") > 0 && tolower(substr(line, 1, index(line, "=") - 1)) == want {
            printf "%s=%s\r\n", ENVIRON["KEY"], ENVIRON["VALUE"]; next
        }
        { print }' "$ini" >"$ini.edit"
    mv "$ini.edit" "$ini"
}

# The picks stored for the file: "Index" starts at -1, then 0, and steps by
# 25; a step past the end begins the next of 25 rounds at "Index" = round.
stored_picks() {
    local index round want_i want_r picks=0 i=-1 r=0
    want_i=$(ini_value "$ini" "$section" Index) || want_i=-1
    want_r=$(ini_value "$ini" "$section" Round) || want_r=0
    while [ "$picks" -le 100 ]; do
        if [ "$i" -eq "$want_i" ] && [ "$r" -eq "$want_r" ]; then echo "$picks"; return; fi
        if [ "$i" -eq -1 ]; then i=0; else i=$((i + 25)); fi
        if [ "$i" -ge "$wisdom_lines" ]; then r=$(((r + 1) % 25)); i=$r; fi
        picks=$((picks + 1))
    done
    echo bad
}

wait_for_picks() {
    local tenths
    for ((tenths = 0; tenths < PICK_TENTHS; tenths++)); do
        [ "$(stored_picks)" = "$1" ] && return
        sleep 0.1
    done
    fail "$2: the settings file holds the progress of $(stored_picks) picks, expected $1"
}

expect_general() {
    local value
    value=$(ini_value "$ini" General "$1") || fail "\"$1\" was not written to [General]"
    [ "$value" = "$2" ] || fail "\"$1\" is \"$value\", expected \"$2\""
}

# ------------------------------------------------------------ the program

start_program() {
    (cd "$app_dir" && exec wine "$app_dir/karbules.exe" "$@") >"$work/program.log" 2>&1 &
    program_pid=$!
}

program_alive() { kill -0 "$program_pid" 2>/dev/null; }

main_window() {
    local tenths id
    for ((tenths = 0; tenths < START_TENTHS; tenths++)); do
        program_alive || fail "the program ended before its window was shown"
        id=$(xdotool search --onlyvisible --name '^Karbules$' 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then echo "$id"; return; fi
        sleep 0.1
    done
    fail "no visible window named \"Karbules\" appeared"
}

wait_for_exit() {
    local tenths
    for ((tenths = 0; tenths < EXIT_TENTHS; tenths++)); do
        program_alive || { wait "$program_pid" || true; program_pid=; return; }
        sleep 0.1
    done
    fail "$1: the program did not end"
}

keys() {
    xdotool key --clearmodifiers "$@"
    sleep 0.4
}

# The id of a visible window whose name matches, waiting WAIT_TENTHS.
find_window() {
    local tenths id
    for ((tenths = 0; tenths < ${WAIT_TENTHS:-30}; tenths++)); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then echo "$id"; return; fi
        sleep 0.1
    done
    return 1
}

screenshot() {
    import -window root "$shot_dir/$1"
    note "screenshot $shot_dir/$1"
}

# The text the window shows, through Select all and Copy; line ends as LF.
shown_text() {
    keys ctrl+a ctrl+c
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}

on_top() {
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE
}

# The lines of a text, each followed by CR LF.
crlf_lines() {
    local line
    while IFS= read -r line; do printf '%s\r\n' "$line"; done <<<"$1"
}

# ------------------------------------------------------------ run 1

start_xvfb "$work" || fail "no X server"
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
wait_for xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
wineserver -p

echo "run 1: terminal style, always on top, started with -delay"
started=$(date +%s%N)
start_program -delay
window=$(main_window)
waited_ms=$((($(date +%s%N) - started) / 1000000))
step delay
[ "$waited_ms" -ge "$DELAY_MS" ] || fail "-delay waited only ${waited_ms} ms of $DELAY_MS"
note "the window came after $waited_ms ms (delay $DELAY_MS)"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 0.5
step first-karbule
wait_for_picks 1 "the first karbule"
step terminal-style
screenshot win32-terminal-style.png
step on-top
WAIT_TENTHS=30 wait_for on_top "$window" || fail "the window is not on top"

step copy
first=$(shown_text)
[ -n "$first" ] || fail "nothing was copied of the first karbule"
grep -qxF "${first%%$'\n'*}" "$wisdom" 2>/dev/null || tr -d '\r' <"$wisdom" | grep -qxF "${first%%$'\n'*}" ||
    fail "the copied text is no karbule of the file: $first"
note "first karbule: ${first%%$'\n'*}"

step space-walk
keys space
wait_for_picks 2 "Space"
second=$(shown_text)
[ "$second" != "$first" ] || fail "Space showed the same karbule again"

step backspace
keys BackSpace
[ "$(shown_text)" = "$first" ] || fail "Backspace did not bring back the first karbule"
[ "$(stored_picks)" = 2 ] || fail "Backspace changed the walk"

step favorites
keys ctrl+d
WAIT_TENTHS=50 wait_for test -s "$favorites" || fail "Ctrl+D wrote no favourites file"
# The trailing dot keeps the line ends that $(...) would strip.
expected=$(crlf_lines "$first"; printf '\r\n\r\n\r\n.')
[ "$(cat "$favorites"; echo .)" = "$expected" ] || fail "the favourites file holds other bytes"

step save
keys ctrl+s
sleep 1.5
screenshot win32-save-dialog.png
xdotool type --delay 30 'C:\out\saved'
keys Return
WAIT_TENTHS=50 wait_for test -s "$drive_c/out/saved.txt" || fail "Ctrl+S saved no saved.txt"
[ "$(cat "$drive_c/out/saved.txt"; echo .)" = "$(crlf_lines "$first"; echo .)" ] ||
    fail "the saved karbule holds other bytes"

step on-top-off
# Always on top off, through the Options menu (Alt+O, then its letter).
keys alt+o
sleep 0.5
screenshot win32-options-menu.png
keys a
WAIT_TENTHS=30 wait_for bash -c "! xprop -id $window _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
    fail "Always on top did not take the window out of the top layer"

step drag
# Dragged by the separator (the caption band of its own): the window moves
# by exactly the pointer's way. The client area lies 3 right of and 22 below
# the window's corner (wine's frame), the separator at 222..553, 3..21 in it.
read -r wx wy < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
xdotool mousemove $((wx + 3 + 300)) $((wy + 22 + 10))
sleep 0.2
xdotool mousedown 1
sleep 0.4
xdotool mousemove_relative -- 20 15
sleep 0.2
xdotool mousemove_relative -- 20 15
sleep 0.4
xdotool mouseup 1
sleep 0.4
read -r nx ny < <(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }')
[ "$((nx - wx)),$((ny - wy))" = "40,30" ] ||
    fail "dragging the separator by 40,30 moved the window by $((nx - wx)),$((ny - wy))"
xdotool mousemove $((nx + 3 + 300)) $((ny + 22 + 200))
sleep 0.3

step find
# Find: the first line's last word, found and selected; Esc closes the
# dialog. The search starts from the caret at the start of the text.
word=${first%%$'\n'*}
word=${word##* }
word=${word%.}
keys ctrl+f
sleep 1
xdotool type --delay 30 "$word"
keys Return
sleep 0.5
screenshot win32-find.png
keys Escape
sleep 0.5
keys ctrl+c
found=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
[ "$found" = "$word" ] || fail "Find selected \"$found\", expected \"$word\""

step options-dialog
# Options: Pondered switched off (the first box has the focus), OK.
keys ctrl+o
sleep 1
screenshot win32-options.png
keys space Return
sleep 0.5

step about
keys alt+h
keys a
sleep 1
screenshot win32-about.png
keys Return
sleep 0.5

step quit-key
keys q
wait_for_exit "Q"
step options-written
expect_general "Pondered probability" 0
expect_general "Always on top" 0
expect_general "Classic terminal style" 1
expect_general "Start with Windows" 1
expect_general "Startup delay" "$DELAY_MS"
expect_general "Favorites" 'C:\Karbules app\Favorites.txt'
step place-kept
# The client area's corner where the drag left it.
expect_general "Left" "$((nx + 3))"
expect_general "Top" "$((ny + 22))"
step start-entry
run_value=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Karbules 2>/dev/null | tr -d '\r')
grep -qF 'Karbules    REG_SZ    "C:\Karbules app\karbules.exe" -delay' <<<"$run_value" ||
    fail "the Run value is not the quoted path and -delay: $run_value"

# ------------------------------------------------------------ run 2

echo "run 2: classic style, start with Windows off"
set_general "Classic terminal style" 0
set_general "Start with Windows" 0
start_program
window=$(main_window)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
wait_for_picks 3 "the first karbule of run 2"
sleep 0.5
step classic-style
screenshot win32-classic-style.png
step second-start
# A second start raises the first window and ends; one window stays.
(cd "$app_dir" && timeout 30 wine "$app_dir/karbules.exe") >/dev/null 2>&1 ||
    fail "the second start did not end by itself"
[ "$(xdotool search --onlyvisible --name '^Karbules$' | wc -l)" = 1 ] ||
    fail "a second start opened a second window"
step search
# Search collections: a word of one karbule found on the worker thread;
# Show puts that karbule in the main window, and the walk stays.
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
keys ctrl+m
search_window=$(WAIT_TENTHS=50 find_window '^Search collections$') || fail "Ctrl+M opened no search dialog"
xdotool type --delay 30 'stItch'
keys alt+i Return
sleep 1.5
screenshot win32-search.png
keys alt+o
sleep 0.5
keys Escape
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 0.3
[ "$(shown_text)" = $'A stitch in time\nsaves nine.' ] ||
    fail "Show of the search did not bring the karbule found: $(shown_text)"
[ "$(stored_picks)" = 3 ] || fail "showing a match moved the walk"
xdotool search --onlyvisible --name '^Search collections$' >/dev/null 2>&1 &&
    fail "Esc did not close the search dialog"

step collections
# Collections: a second karbule file added through its Add files button is
# appended to the selection in the settings file.
printf '%s\r\n' "Many hands make light work." "%" "Haste makes waste." >"$drive_c/data/more.txt"
keys ctrl+l
WAIT_TENTHS=50 find_window '^Collections$' >/dev/null || fail "Ctrl+L opened no Collections dialog"
sleep 0.5
screenshot win32-collections.png
keys alt+f
sleep 1.5
xdotool type --delay 30 'C:\data\more.txt'
keys Return
WAIT_TENTHS=50 wait_for bash -c "grep -q '^Count=2' \"$ini\"" ||
    fail "Add files in Collections did not add the file to the selection"
sleep 0.5
screenshot win32-collections-added.png
keys Escape
sleep 0.5
xdotool search --onlyvisible --name '^Collections$' >/dev/null 2>&1 &&
    fail "Esc did not close the Collections dialog"

xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
keys q
wait_for_exit "Q in run 2"
expect_general "Classic terminal style" 0
expect_general "Start with Windows" 0
step start-entry-off
if wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Run' /v Karbules >/dev/null 2>&1; then
    fail "the Run value was not removed"
fi

# ------------------------------------------------------------ run 3

echo "run 3: German, under LANG=de_DE.UTF-8"
step language
# The catalogues where the program looks for them: ../share/locale from
# its folder, as in the build folder and the packages.
locale_dir=$(dirname "$exe_built")/../share/locale
[ -f "$locale_dir/de/LC_MESSAGES/karbules-window.mo" ] || fail "no German catalogue was built"
mkdir -p "$drive_c/share"
cp -r "$locale_dir" "$drive_c/share/"
# The locale itself, made in a folder of the run's own, gives wine the
# German number forms; without it the texts are German all the same.
mkdir -p "$work/locales"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" 2>/dev/null ||
    note "no locale de_DE.UTF-8 could be made: the numbers keep the English form"
LANG=de_DE.UTF-8 LOCPATH=$work/locales LC_ALL= LANGUAGE= start_program
window=$(main_window)
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 0.5
screenshot win32-de-main.png
# The bar's German letter opens "Bearbeiten", whose German letters select
# all and copy: neither key does anything in the English menus.
# The clipboard holds a word of no karbule first: it serves one paste.
printf 'none' | xclip -selection clipboard -loops 1 2>/dev/null &
sleep 0.3
keys alt+b
sleep 0.3
screenshot win32-de-edit-menu.png
keys a
keys alt+b k
copied=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r') || true
[ -n "$copied" ] && cat "$wisdom" "$drive_c/data/more.txt" | tr -d '\r' | grep -xF "${copied%%$'\n'*}" >/dev/null ||
    fail "Alt+B, A and Alt+B, K did not copy the karbule (the German menus): \"$copied\""
# The dialogs' captions in German.
for dialog in "ctrl+o Einstellungen win32-de-options.png" "ctrl+l Sammlungen win32-de-collections.png" \
    "ctrl+m Sammlungen-durchsuchen win32-de-search.png" "alt+h,b Über-Karbules win32-de-about.png"; do
    read -r key caption shot <<<"$dialog"
    caption=${caption//-/ }
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    keys ${key//,/ }
    WAIT_TENTHS=50 find_window "^$caption\$" >/dev/null ||
        fail "$key opened no window named \"$caption\""
    sleep 0.5
    screenshot "$shot"
    keys Escape
    sleep 0.3
done
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
keys q
wait_for_exit "Q in run 3"
echo "PASS"
