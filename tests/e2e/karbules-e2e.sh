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
#   Spaces must advance the stored progress by three picks, Q must end the
#   program, the options must be written back and the autostart entry must
#   start the copied executable with -delay.
# Run 2 (classic style, not on top, start with the desktop off), started
#   the way the autostart entry says: one more pick, and the entry is
#   removed at exit.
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

require_tools Xvfb xdotool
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

screenshot() {
    if ! command -v import >/dev/null; then
        note "no screenshot: ImageMagick's import is not installed"
        return
    fi
    mkdir -p "$shot_dir"
    # Without -window, import waits for a mouse click.
    import -window root "$shot_dir/$1"
    note "screenshot: $shot_dir/$1"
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

# The steps of window-steps.txt this driver does not take yet; the Windows
# driver takes them all.
not_here backspace "not yet driven on Linux"
not_here copy "not yet driven on Linux"
not_here favorites "not yet driven on Linux"
not_here save "not yet driven on Linux"
not_here find "not yet driven on Linux"
not_here options-dialog "not yet driven on Linux"
not_here on-top-off "not yet driven on Linux"
not_here drag "not yet driven on Linux"
not_here place-kept "not yet driven on Linux"
not_here delay "run 2 starts with -delay, but with a delay of 0"
not_here second-start "not yet driven on Linux"
not_here about "not yet driven on Linux"
not_here collections "not yet driven on Linux"
not_here search "not yet driven on Linux"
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

step quit-key
press_to_close
wait_for_exit
expect_picks 4 "after Q"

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
set_general "Startup delay" 0
set_general "Always on top" 0
set_general "Classic terminal style" 0
# Another current folder: the stored favourites path must stay.
start_program "$work/cwd2" "$exe" -delay
window=$(main_window)
step classic-style
check_window "$window" no no
wait_for_picks 5 "after the second start"
sleep 0.3
screenshot karbules-window-classic.png

press_to_close
wait_for_exit
step start-entry-off
[ -e "$autostart" ] && fail "the autostart entry is still there with \"Start with Windows\" off"
expect_general "Start with Windows" 0
expect_general "Always on top" 0
expect_general "Classic terminal style" 0
expect_general Favorites "$(dirname "$exe")/Favorites.txt"
expect_picks 5 "after the second Q"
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
