#!/usr/bin/env bash
# End-to-end run of the real program on a private X server (Xvfb, no window
# manager), driven with xdotool.
#
#   karbules-e2e.sh BIN_DIR SHOT_DIR
#
# BIN_DIR holds the built "karbules"; a copy of it runs from a temporary
# folder (with a blank in its name) beside a prepared Karbules.ini and two
# small karbule files, so the build folder's settings stay untouched.
# HOME and XDG_CONFIG_HOME point into that folder as well.
#
# Run 1 (terminal style, always on top, start with the desktop on): three
#   Spaces must advance the stored progress by three picks; Select all and
#   Copy give the shown karbule, Ctrl+D appends its bytes to the favourites,
#   Backspace brings it back after a Space, the About box opens and closes; Q must end the program, the options must be
#   written back and the autostart entry must start the copied executable
#   with -delay.
# Run 2 (classic style, not on top, start with the desktop off), started
#   the way the autostart entry says, with a delay written in hexadecimal:
#   it waits, shows one more pick, a second start ends and leaves one
#   window, the Options dialog switches the pondered pick off, a drag by
#   the bar moves the window; the entry is removed and the place written
#   at exit.
# Run 3 (one file selected): the walk the window stores over its start and
#   three Spaces must be the one karbules-cli stores over four picks on a
#   copy of the same settings.
#
# Screenshots of both runs are left in SHOT_DIR. Exit codes: 0 passed,
# 1 failed, 77 skipped (no Xvfb or xdotool).
set -euo pipefail
# shellcheck source=tests/e2e/e2e-common.sh
source "$(dirname "$0")/e2e-common.sh"

if [ $# -ne 2 ]; then
    echo "usage: $0 BIN_DIR SHOT_DIR" >&2
    exit 1
fi
bin_dir=$1
shot_dir=$2

require_tools Xvfb xdotool xclip
require_program "$bin_dir"

# Bounds for the polling loops, in tenths of a second.
readonly START_TENTHS=200 # X server up, window shown
readonly PICK_TENTHS=100  # progress written after a key
readonly EXIT_TENTHS=100  # program gone after Q

# The main window's client area, and the screen it is centred on.
readonly WINDOW_W=592 WINDOW_H=404
readonly SCREEN_W=1024 SCREEN_H=768

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-e2e.XXXXXX")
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
    show_file Karbules.ini "${ini:-}"
    report_xvfb "$work"
    exit 1
}

# ------------------------------------------------------------ fixtures

app_dir="$work/Karbules app"
data_dir="$work/karbule files"
mkdir -p "$app_dir" "$data_dir" "$work/home/.config" "$work/runtime" "$work/cwd1" "$work/cwd2"
chmod 700 "$work/runtime"
# The program sees the folders as the system resolves them.
cp "$bin_dir/karbules" "$app_dir/karbules"
exe=$(realpath "$app_dir/karbules")
ini="$app_dir/Karbules.ini"
autostart="$work/home/.config/autostart/karbules.desktop"

# A karbule file: karbules separated by lines that are exactly "%".
wisdom="$data_dir/wisdom.txt"
cat >"$wisdom" <<'EOF'
Well begun is half done.
%
A stitch in time
saves nine.
%
The longest line of this collection runs on and on, well past the right edge of the text area, so that the window has to wrap it onto a second and a third displayed line.
%
Still waters run deep.
%
%
Where there's a will, there's a way.
%
Fortune favours the bold.
%
Last karbule, without a separator after it.
EOF

# A ROT13 karbule file: its name ends in "-o".
jokes="$data_dir/jokes-o"
tr 'A-Za-z' 'N-ZA-Mn-za-m' >"$jokes" <<'EOF'
Why do programmers mix up Halloween and Christmas?
Because Oct 31 equals Dec 25.
%
There are 10 kinds of people.
%
A SQL query walks into a bar and asks two tables: may I join you?
%
To understand recursion, first understand recursion.
%
Two bytes meet. The first asks: are you ill?
The second: no, just feeling a bit off.
%
It works on my machine.
%
The last one.
EOF

# The places of a walk that hold no text by the index alone: the top when
# the file starts with a separator, and the text after a separator that
# another one follows at once.
empty_places() {
    awk '{ sub(/\r$/, "") } (NR == 1 && $0 == 0) || (NR > 1 && $0 == last + 1) { printf " %d", NR - 1 } { last = $0 }' "$1"
}

# An index file: the 0-based numbers of the separator lines, CR LF after each.
write_index() {
    awk '{ sub(/\r$/, "") } $0 == "%" { printf "%d\r\n", NR - 1 }' "$1" >"$1.ndx"
}
write_index "$wisdom"
write_index "$jokes"
wisdom_lines=$(wc -l <"$wisdom.ndx")
jokes_lines=$(wc -l <"$jokes.ndx")
wisdom_empty=$(empty_places "$wisdom.ndx")
jokes_empty=$(empty_places "$jokes.ndx")
total=$((wisdom_lines + jokes_lines))

# Key names in other letter cases and integers in the "$" and "0x" forms
# read like the plain ones, but are written back in the plain form; a word
# where a number belongs and a missing key read as the defaults. So every
# option found afterwards in its plain form was written at exit.
cat >"$ini" <<EOF
[General]
always on top=2
Classic terminal style=1
Startup delay=\$4D2
START WITH WINDOWS=1
Pondered probability=0x1
Window background color=\$102030
Window font color=0X00E0E0
Background color=0x400000
Font color=yes
Total karbules=$total
Count=2
File0=$wisdom.ndx
Value0=$wisdom_lines
File1=$jokes.ndx
Value1=$total
EOF

# ------------------------------------------------------------ settings file

# Prints the value of KEY in SECTION; names match without regard to case.
ini_value() {
    SECTION=$2 KEY=$3 awk '
        function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
        BEGIN { want_section = tolower(ENVIRON["SECTION"]); want_key = tolower(ENVIRON["KEY"]) }
        { sub(/\r$/, "") }
        /^[ \t]*\[.*\][ \t]*$/ {
            name = trim($0); name = substr(name, 2, length(name) - 2)
            inside = (tolower(name) == want_section)
            next
        }
        inside && index($0, "=") > 0 {
            i = index($0, "=")
            if (tolower(trim(substr($0, 1, i - 1))) == want_key) {
                print trim(substr($0, i + 1)); found = 1; exit
            }
        }
        END { exit found ? 0 : 1 }' "$1"
}

# Replaces the value of KEY in [General], whatever the letter case of its name.
set_general() {
    local tmp="$ini.edit"
    KEY=$1 VALUE=$2 awk '
        BEGIN { want = tolower(ENVIRON["KEY"]) }
        /^[ \t]*\[/ { inside = (tolower($0) ~ /^[ \t]*\[general\]/) }
        inside && index($0, "=") > 0 {
            k = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
            if (tolower(k) == want) { print ENVIRON["KEY"] "=" ENVIRON["VALUE"]; next }
        }
        { print }' "$ini" >"$tmp"
    mv "$tmp" "$ini"
}

# Removes SECTION, named exactly, with its keys.
drop_section() {
    local tmp="$ini.edit"
    SECTION=$1 awk '
        { line = $0; sub(/\r$/, "", line) }
        line ~ /^\[/ { inside = (line == "[" ENVIRON["SECTION"] "]") }
        !inside { print }' "$ini" >"$tmp"
    mv "$tmp" "$ini"
}

# The number of picks after which a file with COUNT index lines stands at
# INDEX and ROUND. Its places are the text above the first separator (0, in
# the first pass only) and the text after each separator (1 to COUNT).
# "Index" starts at -1, then 0, and steps by 25; a step past the end begins
# the next of 25 rounds at "Index" = round. A pick passes over the EMPTY
# places and over rounds that hold no place. Prints nothing when no walk of
# up to 100 picks gets there.
picks_for_state() {
    local places=$(($1 + 1)) want_index=$2 want_round=$3 empty=" $4 "
    local index=-1 round=0 pass=0 picks=0
    while [ "$picks" -le 100 ]; do
        if [ "$index" -eq "$want_index" ] && [ "$round" -eq "$want_round" ]; then
            echo "$picks"
            return
        fi
        while :; do
            if [ "$index" -eq -1 ]; then index=0; else index=$((index + 25)); fi
            if [ "$index" -ge "$places" ]; then
                round=$(((round + 1) % 25))
                [ "$round" -eq 0 ] && pass=$((pass + 1))
                index=$round
            fi
            [ "$index" -ge "$places" ] && continue
            [ "$index" -eq 0 ] && [ "$pass" -gt 0 ] && continue
            [[ "$empty" == *" $index "* ]] && continue
            break
        done
        picks=$((picks + 1))
    done
}

# The picks stored for one karbule file; its section is the karbule file's path.
file_picks() {
    local section=$1 count=$2 empty=$3 index round picks
    index=$(ini_value "$ini" "$section" Index) || index=-1
    round=$(ini_value "$ini" "$section" Round) || round=0
    case "$index$round" in
    *[!0-9-]* | '') echo "bad"; return ;;
    esac
    picks=$(picks_for_state "$count" "$index" "$round" "$empty")
    echo "${picks:-bad}"
}

# The picks stored over both files, or "bad" when a stored state is no step
# of a walk.
stored_picks() {
    local a b
    a=$(file_picks "$wisdom" "$wisdom_lines" "$wisdom_empty")
    b=$(file_picks "$jokes" "$jokes_lines" "$jokes_empty")
    if [ "$a" = bad ] || [ "$b" = bad ]; then
        echo bad
    else
        echo $((a + b))
    fi
}

# Waits until the stored progress reaches WANTED picks; fails when it does
# not in time, or at once when it goes past. "Index" and "Round" may be
# written one after the other, so a state that is no step of a walk can
# show for a moment.
wait_for_picks() {
    local wanted=$1 what=$2 now tenths=0
    while :; do
        now=$(stored_picks)
        [ "$now" = "$wanted" ] && return
        if [ "$now" != bad ] && [ "$now" -gt "$wanted" ]; then
            fail "$what: expected the progress of $wanted picks, the settings file holds $now"
        fi
        [ "$tenths" -ge "$PICK_TENTHS" ] &&
            fail "$what: the settings file holds the progress of $now picks, expected $wanted"
        program_alive || fail "$what: the program ended"
        sleep 0.1
        tenths=$((tenths + 1))
    done
}

# The stored progress once the program has ended.
expect_picks() {
    local now
    now=$(stored_picks)
    [ "$now" = "$1" ] || fail "$2: the settings file holds the progress of $now picks, expected $1"
}

expect_general() {
    local key=$1 wanted=$2 value
    value=$(ini_value "$ini" General "$key") || fail "\"$key\" was not written to [General]"
    [ "$value" = "$wanted" ] || fail "\"$key\" is \"$value\", expected \"$wanted\""
}

# ------------------------------------------------------------ X server


# ------------------------------------------------------------ program

# Starts the copied program from FOLDER with the given arguments.
start_program() {
    local folder=$1
    shift
    (
        cd "$folder"
        unset WAYLAND_DISPLAY
        HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
            QT_QPA_PLATFORM=xcb exec "$@"
    ) >"$work/program.log" 2>&1 &
    program_pid=$!
}

program_alive() { kill -0 "$program_pid" 2>/dev/null; }

# The visible windows named exactly "Karbules", one "ID X Y W H" a line.
karbules_windows() {
    local id geometry
    for id in $(xdotool search --onlyvisible --name '^Karbules$' 2>/dev/null); do
        # A window may go away between the search and this question.
        geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null) || continue
        awk -F= -v id="$id" '{ v[$1] = $2 }
            END { print id, v["X"], v["Y"], v["WIDTH"], v["HEIGHT"] }' <<<"$geometry"
    done
}

# Waits for the main window and prints its id. The error report and other
# message boxes share the caption "Karbules"; only the main window has the
# size of the client area, and no other one may be open.
main_window() {
    local tenths windows main others
    for ((tenths = 0; tenths < START_TENTHS; tenths++)); do
        program_alive || fail "the program ended before its window was shown"
        windows=$(karbules_windows)
        main=$(awk -v w="$WINDOW_W" -v h="$WINDOW_H" '$4 == w && $5 == h' <<<"$windows")
        others=$(awk -v w="$WINDOW_W" -v h="$WINDOW_H" 'NF && !($4 == w && $5 == h)' <<<"$windows")
        if [ -n "$others" ]; then
            screenshot karbules-unexpected-box.png >&2
            fail "a window other than the main one is open: $others"
        fi
        if [ "$(wc -l <<<"$main")" -eq 1 ] && [ -n "$main" ]; then
            echo "$main"
            return
        fi
        sleep 0.1
    done
    fail "no visible ${WINDOW_W}x${WINDOW_H} window named \"Karbules\" appeared; saw: ${windows:-none}"
}

# Keys typed into a window that first takes the input focus (XTEST, as a
# user's keyboard): Qt leaves Ctrl+C sent to a window (XSendEvent) unanswered.
focus_keys() {
    local id=$1
    shift
    take_focus "$id"
    xdotool key "$@" 2> >(grep -v '^XGetInputFocus returned the focused window of 1' >&2)
    sleep 0.2
}

# Gives the window the input focus and waits until it has held it for a
# while: a dialog just shown may have the focus taken back by its owner.
take_focus() {
    local tries held=0
    for ((tries = 0; tries < 40 && held < 3; tries++)); do
        if [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; then
            held=$((held + 1))
        else
            held=0
            xdotool windowfocus "$1" 2>/dev/null || true
        fi
        sleep 0.15
    done
    [ "$held" -ge 3 ] || fail "the window $1 does not keep the input focus"
}

# The window's text through Select all and Copy, line ends as LF.
shown_text() {
    local id
    id=$(main_window)
    focus_keys "${id%% *}" ctrl+a ctrl+c
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true
}

# True when the line is one of a karbule file's (the ROT13 one decoded).
karbule_line() {
    # Not grep -q: its early end would fail the pipe under pipefail.
    { cat "$wisdom"; tr 'A-Za-z' 'N-ZA-Mn-za-m' <"$jokes"; } | grep -xF "$1" >/dev/null
}

# The id of a visible window named exactly NAME, waiting a while.
dialog_window() {
    local tenths id
    for ((tenths = 0; tenths < 50; tenths++)); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        if [ -n "$id" ]; then echo "$id"; return; fi
        sleep 0.1
    done
    fail "no window named \"$1\" appeared"
}

# Closes the dialog ID named NAME with KEY typed into it and waits until it
# is gone; the key is typed again, at most three times, while it stays.
close_dialog() {
    local id=$1 name=$2 key=$3 try tenths
    for ((try = 0; try < 3; try++)); do
        focus_keys "$id" "$key"
        for ((tenths = 0; tenths < 20; tenths++)); do
            xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 || return 0
            sleep 0.1
        done
    done
    screenshot karbules-dialog-stays.png
    fail "$key did not close the window \"$name\"; shown: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
}

# Checks the place of the window and the two window properties that only
# a real X server shows: stay-on-top and the missing frame.
check_window() {
    local line=$1 topmost=$2 frameless=$3 id x y state hints
    read -r id x y _ _ <<<"$line"
    local want_x=$(((SCREEN_W - WINDOW_W) / 2)) want_y=$(((SCREEN_H - WINDOW_H) / 2))
    if [ $((x - want_x)) -lt -1 ] || [ $((x - want_x)) -gt 1 ] ||
        [ $((y - want_y)) -lt -1 ] || [ $((y - want_y)) -gt 1 ]; then
        fail "the window opened at $x,$y, not centred at $want_x,$want_y"
    fi
    if ! command -v xprop >/dev/null; then
        note "stay-on-top and frame not checked: xprop is not installed"
        return
    fi
    state=$(xprop -id "$id" _NET_WM_STATE 2>/dev/null || true)
    if [ "$topmost" = yes ]; then
        grep -q _NET_WM_STATE_ABOVE <<<"$state" || fail "the window is not on top: $state"
    else
        grep -q _NET_WM_STATE_ABOVE <<<"$state" && fail "the window is on top: $state"
    fi
    # _MOTIF_WM_HINTS: flags, functions, decorations, ...; flag 0x2 says the
    # decorations field counts.
    hints=$(xprop -id "$id" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    local flags decorations no_frame=no
    IFS=, read -r flags _ decorations _ <<<"$hints"
    if [ -n "$flags" ] && (((flags & 2) != 0)) && [ "$((decorations))" -eq 0 ]; then
        no_frame=yes
    fi
    [ "$no_frame" = "$frameless" ] || fail "frameless should be $frameless, _MOTIF_WM_HINTS is \"$hints\""
}

# With no window manager the input focus is PointerRoot, and xdotool warns
# about it on every key; that one warning is dropped.
send_key() {
    xdotool key --window "$1" "$2" 2> >(grep -v '^XGetInputFocus returned the focused window of 1' >&2)
}

press() {
    local id
    id=$(main_window)
    send_key "${id%% *}" "$1"
}

# Q: the window may be gone before the key comes up, and that key-up fails.
press_to_close() {
    local id
    id=$(main_window)
    xdotool key --window "${id%% *}" q 2>/dev/null || true
}

# Waits for the program to end after Q; it must end with exit code 0.
wait_for_exit() {
    local tenths status=0
    for ((tenths = 0; tenths < EXIT_TENTHS; tenths++)); do
        program_alive || break
        sleep 0.1
    done
    program_alive && fail "the program was still running $((EXIT_TENTHS / 10)) s after Q"
    wait "$program_pid" || status=$?
    program_pid=
    [ "$status" -eq 0 ] || fail "the program ended with exit code $status"
}

# The steps of window-steps.txt this driver does not take, and where they
# are checked instead; the Windows driver takes them all.
not_here find "without a window manager the Qt find dialog does not always get the keys typed (1 run in 8); karbules-wm-e2e.sh opens it under openbox and checks that it holds the focus"
not_here save "the save dialog is not typed into here; karbules-wm-e2e.sh opens and cancels it under openbox, tests/ui/tst_main_commands.cpp saves the bytes through a stand-in for it"
not_here on-top-off "a layer changes through the window manager, which this driver runs without; karbules-wm-e2e.sh switches it under openbox"
not_here collections "tests/ui/tst_collections_dialog.cpp adds, removes and resets through the dialog and compares the settings file"
not_here search "tests/ui/tst_main_search.cpp lists the matches and shows a chosen one without moving a walk"
not_here language "languages-e2e.sh drives the window in German and French"

# ------------------------------------------------------------ run 1

start_xvfb "$work" || fail "no X server could be started"
echo "X server on $DISPLAY; program copied to $exe"

echo "run 1: terminal style, always on top, three Spaces, then Q"
start_program "$work/cwd1" "$exe"
window=$(main_window)
step on-top
step terminal-style
check_window "$window" yes yes
# The window shows its first karbule while it is created.
step first-karbule
wait_for_picks 1 "after the start"
step space-walk
for n in 2 3 4; do
    press space
    wait_for_picks "$n" "after Space $((n - 1))"
done
note "progress after three Spaces: $(stored_picks) picks"
# The pick is stored before the text area is repainted; give it a moment.
sleep 0.3
screenshot karbules-window.png

step copy
picks=4
first=$(shown_text)
# The long line is laid out on several lines, which the favourites keep:
# a short karbule is shown for the steps below.
while [[ "$first" == "The longest line"* ]]; do
    press space
    picks=$((picks + 1))
    wait_for_picks "$picks" "Space past the long karbule"
    sleep 0.3
    first=$(shown_text)
done
[ -n "$first" ] || fail "Select all and Copy put nothing on the clipboard"
karbule_line "${first%%$'\n'*}" || fail "the copied text is no karbule of the files: $first"
note "copied: ${first%%$'\n'*}"

step favorites
press ctrl+d
favorites="$(dirname "$exe")/Favorites.txt"
WAIT_TENTHS=50 wait_for test -s "$favorites" || fail "Ctrl+D wrote no favourites file"
crlf_lines() {
    local line
    while IFS= read -r line; do printf '%s\r\n' "$line"; done <<<"$1"
}
# As the Windows window writes them; the trailing dot keeps the line ends.
[ "$(cat "$favorites"; echo .)" = "$(crlf_lines "$first"; printf '\r\n\r\n\r\n.')" ] ||
    fail "the favourites file holds other bytes: $(od -c "$favorites" | head -n 5)"

step backspace
press space
picks=$((picks + 1))
wait_for_picks "$picks" "Space before Backspace"
sleep 0.3
second=$(shown_text)
[ "$second" != "$first" ] || fail "Space showed the same karbule again"
press BackSpace
sleep 0.3
[ "$(shown_text)" = "$first" ] || fail "Backspace did not bring back the karbule before: $(shown_text)"
[ "$(stored_picks)" = "$picks" ] || fail "Backspace changed the walk"

step about
press alt+h
sleep 0.3
press a
about_id=$(dialog_window About)
sleep 0.3
screenshot karbules-about.png
close_dialog "$about_id" About Return
walked=$picks

step quit-key
press_to_close
wait_for_exit
expect_picks "$walked" "after Q"

# A copy that keeps its settings beside itself keeps its favourites there
# too, not in the folder it was started from.
step options-written
expect_general Favorites "$(dirname "$exe")/Favorites.txt"
expect_general "Always on top" 1
expect_general "Classic terminal style" 1
expect_general "Startup delay" 1234
expect_general "Start with Windows" 1
expect_general "Pondered probability" 1
expect_general "Window background color" 1056816
expect_general "Window font color" 57568
expect_general "Background color" 4194304
expect_general "Font color" 16777215
expect_general "Inactive color" 5127485
expect_general Count 2
expect_general "Total karbules" "$total"
note "the options of [General] were written"

step start-entry
[ -f "$autostart" ] || fail "no autostart entry at $autostart"
exec_line=$(grep '^Exec=' "$autostart" || true)
[ "$exec_line" = "Exec=\"$exe\" -delay" ] ||
    fail "the autostart entry's Exec is \"$exec_line\", expected Exec=\"$exe\" -delay"
grep -qx 'Type=Application' "$autostart" || fail "the autostart entry is no application entry"
note "autostart entry: $exec_line"

# ------------------------------------------------------------ run 2

echo "run 2: classic style, not on top, started as the autostart entry says, then Q"
set_general "Start with Windows" 0
# In hexadecimal, as the Windows build reads it too: 1500 ms.
set_general "Startup delay" '$5DC'
set_general "Always on top" 0
set_general "Classic terminal style" 0
# Another current folder: the stored favourites path must stay.
step delay
started=$(date +%s%N)
start_program "$work/cwd2" "$exe" -delay
window=$(main_window)
waited_ms=$((($(date +%s%N) - started) / 1000000))
[ "$waited_ms" -ge 1500 ] || fail "-delay waited only $waited_ms ms of 1500"
note "the window came after $waited_ms ms (delay 1500)"
step classic-style
check_window "$window" no no
wait_for_picks $((walked + 1)) "after the second start"
sleep 0.3
screenshot karbules-window-classic.png

step second-start
# A second start brings the first window forward and ends; one window stays.
(
    cd "$work/cwd1"
    unset WAYLAND_DISPLAY
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM=xcb exec timeout 30 "$exe"
) >"$work/second.log" 2>&1 || fail "the second start did not end by itself: $(cat "$work/second.log")"
[ "$(karbules_windows | wc -l)" = 1 ] || fail "a second start left $(karbules_windows | wc -l) windows"

step options-dialog
# Options: the pondered pick switched off (the first box has the focus), OK.
press ctrl+o
options_id=$(dialog_window Options)
sleep 0.3
screenshot karbules-options.png
focus_keys "$options_id" space
close_dialog "$options_id" Options Return

step drag
# Dragged by the bar's empty part (222..553, 3..21 in the client area,
# which is the whole window here): it moves by exactly the pointer's way.
read -r _ wx wy _ _ <<<"$(main_window)"
xdotool mousemove $((wx + 300)) $((wy + 10))
sleep 0.2
xdotool mousedown 1
sleep 0.3
xdotool mousemove_relative -- 20 15
sleep 0.2
xdotool mousemove_relative -- 20 15
sleep 0.3
xdotool mouseup 1
sleep 0.3
read -r _ nx ny _ _ <<<"$(main_window)"
[ "$((nx - wx)),$((ny - wy))" = "40,30" ] ||
    fail "dragging the bar by 40,30 moved the window by $((nx - wx)),$((ny - wy))"
xdotool mousemove $((nx + 300)) $((ny + 200))

press_to_close
wait_for_exit
expect_general "Pondered probability" 0
expect_general "Startup delay" 1500
step place-kept
expect_general Left "$nx"
expect_general Top "$ny"
step start-entry-off
[ -e "$autostart" ] && fail "the autostart entry is still there with \"Start with Windows\" off"
expect_general "Start with Windows" 0
expect_general "Always on top" 0
expect_general "Classic terminal style" 0
expect_general Favorites "$(dirname "$exe")/Favorites.txt"
expect_picks $((walked + 1)) "after the second Q"
note "the autostart entry was removed"

# ------------------------------------------------------------ run 3

echo "run 3: one file selected; the window walks as karbules-cli walks a copy"
set_general Count 1
set_general Value0 "$wisdom_lines"
set_general "Total karbules" "$wisdom_lines"
sed -i '/^File1=/d; /^Value1=/d' "$ini"
# The file starts its walk afresh: a walk that went round the whole file once
# already would stand where a shorter one stands, and the counts would lie.
drop_section "$wisdom"
cli_ini="$work/cli/Karbules.ini"
mkdir -p "$work/cli"
cp "$ini" "$cli_ini"
for _ in 1 2 3 4; do
    "$bin_dir/karbules-cli" --settings "$cli_ini" next >/dev/null 2>&1 ||
        fail "karbules-cli next failed on the copy"
done
cli_walk="$(ini_value "$cli_ini" "$wisdom" Index) $(ini_value "$cli_ini" "$wisdom" Round)"

picks=$(stored_picks)
start_program "$work/cwd2" "$exe"
window=$(main_window)
wait_for_picks $((picks + 1)) "after the third start"
for n in 2 3 4; do
    press space
    wait_for_picks $((picks + n)) "run 3, after Space $((n - 1))"
done
press_to_close
wait_for_exit
window_walk="$(ini_value "$ini" "$wisdom" Index) $(ini_value "$ini" "$wisdom" Round)"
[ "$window_walk" = "$cli_walk" ] ||
    fail "the window's walk stands at \"$window_walk\" (Index Round), karbules-cli's at \"$cli_walk\""
note "both walks stand at Index Round $window_walk"

echo "PASS: 3 runs of the program under Xvfb"
