#!/usr/bin/env bash
# The real program under a real window manager: openbox on a private Xvfb,
# driven with xdotool. A window manager decides what tests without one never
# see: the stacking layer, the minimised (iconic) state and where the window
# really is.
#
#   karbules-wm-e2e.sh BIN_DIR SHOT_DIR [SEED]
#
# First the fixed cases: a tall karbule opens at its top after Space; a
# style switch after minimise and restore leaves the window shown; the find
# dialog stays above the window and takes the keys after a file dialog.
# Then a random walk of style switches, topmost changes, minimise and
# restore, file dialogs and the find dialog. After every step the window
# must be shown, on top exactly as the check mark says, framed as the style
# says and at the place where it opened, and its menus must open below
# their buttons. The walk's seed is printed first; give it as SEED (or in
# KARBULES_WALK_SEED) to walk the same way again. At the end Q closes the
# program, and the stored check marks must be the ones the walk left.
#
# Exit codes: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -euo pipefail
# shellcheck source=tests/e2e/e2e-common.sh
source "$(dirname "$0")/e2e-common.sh"

if [ $# -lt 2 ]; then
    echo "usage: $0 BIN_DIR SHOT_DIR [SEED]" >&2
    exit 1
fi
bin_dir=$1
shot_dir=$2
seed=${3:-${KARBULES_WALK_SEED:-$(((RANDOM << 15) | RANDOM))}}
readonly WALK_STEPS=${KARBULES_WALK_STEPS:-50}

require_tools Xvfb xdotool openbox xprop xwininfo
require_program "$bin_dir"

echo "walk seed: $seed (run again with: $0 $bin_dir $shot_dir $seed)"

readonly WINDOW_W=592 WINDOW_H=404
# Polls, in tenths of a second.
readonly WAIT_TENTHS=100

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-wm-e2e.XXXXXX")
program_pid=
wm_pid=
trail=()

cleanup() {
    end_process "$program_pid"
    end_process "$wm_pid"
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT


fail() {
    echo "FAIL: $*" >&2
    echo "    walk seed: $seed; steps so far: ${trail[*]:-none}" >&2
    screenshot karbules-wm-failure.png >&2 || true
    show_file "program output" "$work/program.log"
    report_xvfb "$work"
    exit 1
}

# ------------------------------------------------------------ fixtures

app_dir="$work/app"
mkdir -p "$app_dir" "$work/home/.config" "$work/runtime"
chmod 700 "$work/runtime"
cp "$bin_dir/karbules" "$app_dir/karbules"
ini="$app_dir/Karbules.ini"

# The first karbule is short, the second far taller than the text area.
karbule="$app_dir/sayings.txt"
{
    printf 'A short first one.\n%%\n'
    for n in $(seq 60); do printf 'Tall karbule, line %d\n' "$n"; done
    printf '%%\nThe third one.\n%%\nThe fourth one.\n'
} >"$karbule"
awk '$0 == "%" { printf "%d\r\n", NR - 1 }' "$karbule" >"$karbule.ndx"
count=$(wc -l <"$karbule.ndx")
cat >"$ini" <<EOF
[General]
Always on top=1
Classic terminal style=1
Start with Windows=0
Total karbules=$count
Count=1
File0=$karbule.ndx
Value0=$count
EOF

# ------------------------------------------------------------ X server and window manager

start_xvfb "$work" || fail "no X server could be started"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for wm_ready || fail "openbox did not start: $(cat "$work/openbox.log")"
echo "X server on $DISPLAY with openbox"

# ------------------------------------------------------------ window facts

program_alive() { kill -0 "$program_pid" 2>/dev/null; }

hex() { printf '0x%x' "$1"; }

# "X Y" of the window's client area on the screen.
place_of() {
    xwininfo -id "$1" 2>/dev/null |
        awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
             END { print x, y }'
}

size_of() {
    xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print w "x" h }'
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }
above() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q '_NET_WM_STATE_ABOVE'; }
not_above() { ! above "$1"; }

# True when the window asks for no frame (_MOTIF_WM_HINTS decorations 0).
frameless() {
    local hints flags decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r flags _ decorations _ <<<"$hints"
    [ -n "$flags" ] && (((flags & 2) != 0)) && [ "$((decorations))" -eq 0 ]
}
framed() { ! frameless "$1"; }

active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# A dialog of fixed size: the window manager offers no maximise, and the
# dialog's Motif hints ask for no minimise or maximise (openbox leaves its
# minimise button all the same: it ignores that hint on purpose).
fixed_dialog() {
    local actions hints functions
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    case $actions in
    *MAXIMIZE*) fail "the dialog \"$2\" can be maximised: $actions" ;;
    esac
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    functions=$(cut -d, -f2 <<<"$hints")
    [ -n "$functions" ] && (((functions & 0x18) == 0)) ||
        fail "the dialog \"$2\" does not ask for no minimise and no maximise: $hints"
}

# Position of a window in the stacking order, bottom first; -1 when absent.
stack_index() {
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr ',' '\n' | tr -d ' ' |
        awk -v id="$(hex "$1")" '$0 == id { print NR - 1; found = 1 } END { if (!found) print -1 }'
}

# The program's visible windows other than the main window.
other_windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        [ "$id" = "$main" ] || echo "$id"
    done
}

named_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }

# Waits for the main window: the visible "Karbules" with the client size.
find_main() {
    local tenths id
    for ((tenths = 0; tenths < 200; tenths++)); do
        program_alive || fail "the program ended before its window was shown"
        for id in $(xdotool search --onlyvisible --name '^Karbules$' 2>/dev/null); do
            if [ "$(size_of "$id")" = "${WINDOW_W}x${WINDOW_H}" ]; then
                echo "$id"
                return
            fi
        done
        sleep 0.1
    done
    fail "no ${WINDOW_W}x${WINDOW_H} window named Karbules appeared"
}

# ------------------------------------------------------------ driving

# Keys go only to a window that holds the focus, so that none is lost.
focus() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
    wait_for active_is "$1" || fail "window $1 did not take the focus"
}

keys() { xdotool key --clearmodifiers "$@"; }

# The popup menu of btnOptions: opened with Alt+O, it must stand below the
# button, 23 pixels under the client area's top and at the button's left.
open_options_menu() {
    local menu place want_x
    focus "$main"
    keys alt+o
    popup_open() { other_windows | grep -q .; }
    wait_for popup_open || fail "Alt+O opened no menu"
    menu=$(other_windows | head -n 1)
    place=$(place_of "$menu")
    # The emblem stands before the buttons in the terminal style only.
    if [ "$terminal" = 1 ]; then want_x=$((home_x + 136)); else want_x=$((home_x + 116)); fi
    [ "$place" = "$want_x $((home_y + 23))" ] ||
        fail "the Options menu opened at $place, not at $want_x $((home_y + 23)) below its button"
}

# The window as the walk expects it: shown, on top as the check mark says,
# framed as the style says, and where it opened.
check_main() {
    local what=$1
    viewable "$main" || fail "$what: the window is not shown"
    if [ "$topmost" = 1 ]; then
        wait_for above "$main" || fail "$what: the window is not on top though the check mark is on"
    else
        wait_for not_above "$main" || fail "$what: the window is on top though the check mark is off"
    fi
    if [ "$terminal" = 1 ]; then
        wait_for frameless "$main" || fail "$what: the terminal-style window has a frame"
    else
        wait_for framed "$main" || fail "$what: the classic window has no frame"
    fi
    at_home() { [ "$(place_of "$main")" = "$home_x $home_y" ]; }
    wait_for at_home || fail "$what: the window moved from $home_x $home_y to $(place_of "$main")"
    [ "$(xdotool search --onlyvisible --name '^Karbules$' | wc -l)" -ge 1 ] || fail "$what: no window"
}

step_style() {
    open_options_menu
    keys t
    terminal=$((1 - terminal))
    check_main "style switch"
}

step_topmost() {
    open_options_menu
    keys a
    topmost=$((1 - topmost))
    check_main "topmost change"
}

step_minimize() {
    focus "$main"
    keys Escape
    wait_for iconic "$main" || fail "Esc did not minimise the window"
}

# Restored as a user does it, through the window manager.
step_restore() {
    xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
    restored() { viewable "$main" && ! iconic "$main"; }
    wait_for restored || fail "the window manager did not restore the window"
    check_main "restore"
}

# Ctrl+S: out of the topmost layer while the save dialog is open, back in
# after Esc cancels it.
step_file_dialog() {
    local dialog
    focus "$main"
    keys ctrl+s
    dialog_open() { other_windows | grep -q .; }
    wait_for dialog_open || fail "Ctrl+S opened no dialog"
    dialog=$(other_windows | head -n 1)
    wait_for not_above "$main" || fail "the window stayed on top while the file dialog was open"
    focus "$dialog"
    keys Escape
    dialog_gone() { ! other_windows | grep -qx "$dialog"; }
    wait_for dialog_gone || fail "Esc did not close the file dialog"
    check_main "file dialog"
}

# Ctrl+F: the find dialog opens above the window and holds the focus.
step_find() {
    local dialog
    focus "$main"
    keys ctrl+f
    wait_for named_window Find || fail "Ctrl+F opened no find dialog"
    dialog=$(named_window Find)
    wait_for active_is "$dialog" || fail "the find dialog did not take the focus"
    [ "$(stack_index "$dialog")" -gt "$(stack_index "$main")" ] ||
        fail "the find dialog stands below the window"
    keys Escape
    find_gone() { ! named_window Find; }
    wait_for find_gone || fail "Esc did not close the find dialog"
    check_main "find dialog"
}

# ------------------------------------------------------------ the program

(
    cd "$app_dir"
    unset WAYLAND_DISPLAY
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM=xcb exec "$app_dir/karbules"
) >"$work/program.log" 2>&1 &
program_pid=$!
main=$(find_main)
topmost=1
terminal=1
read -r home_x home_y <<<"$(place_of "$main")"
note "window $main at $home_x $home_y"
check_main "start"
screenshot karbules-wm-start.png

# The window tests check the scrolling; this shot shows it to a person.
echo "case: a tall karbule shown by Space"
focus "$main"
keys space
sleep 0.5
screenshot karbules-wm-tall-karbule.png

echo "case: minimise, restore, then a style switch keeps the window shown"
step_minimize
step_restore
step_style
step_style
trail+=(minimize restore style style)

echo "case: the find dialog stays above the window across a file dialog"
focus "$main"
keys ctrl+f
wait_for named_window Find || fail "Ctrl+F opened no find dialog"
find_dialog=$(named_window Find)
fixed_dialog "$find_dialog" Find
focus "$main"
keys ctrl+s
save_open() { other_windows | grep -vx "$find_dialog" | grep -q .; }
wait_for save_open || fail "Ctrl+S opened no dialog"
save_dialog=$(other_windows | grep -vx "$find_dialog" | head -n 1)
focus "$save_dialog"
keys Escape
save_gone() { ! other_windows | grep -qx "$save_dialog"; }
wait_for save_gone || fail "Esc did not close the file dialog"
# A click on the window, as a user comes back to it.
read -r cx cy <<<"$(place_of "$main")"
xdotool mousemove $((cx + 300)) $((cy + 200)) click 1
wait_for active_is "$main" || fail "a click did not activate the window"
keys ctrl+f
wait_for active_is "$find_dialog" || fail "Ctrl+F did not bring the find dialog to the focus"
viewable "$find_dialog" || fail "the find dialog is not shown"
[ "$(stack_index "$find_dialog")" -gt "$(stack_index "$main")" ] ||
    fail "the find dialog stands below the window"
screenshot karbules-wm-find-above.png
keys Escape
find_closed() { ! named_window Find; }
wait_for find_closed || fail "Esc did not close the find dialog"
check_main "find dialog after a file dialog"
trail+=(find save click find)

echo "walk: $WALK_STEPS random steps"
RANDOM=$seed
minimized=0
for ((step = 1; step <= WALK_STEPS; step++)); do
    if [ "$minimized" = 1 ]; then
        name=restore
    else
        case $((RANDOM % 5)) in
        0) name=style ;;
        1) name=topmost ;;
        2) name=minimize ;;
        3) name=file_dialog ;;
        4) name=find ;;
        esac
    fi
    trail+=("$name")
    "step_$name"
    if [ "$name" = minimize ]; then minimized=1; else minimized=0; fi
done
[ "$minimized" = 1 ] && step_restore
check_main "end of the walk"
note "after the walk: terminal style $terminal, on top $topmost"
screenshot karbules-wm-after-walk.png

focus "$main"
keys q 2>/dev/null || true
ended() { ! program_alive; }
wait_for ended || fail "Q did not end the program"
status=0
wait "$program_pid" || status=$?
program_pid=
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
grep -q "^Always on top=$topmost" "$ini" ||
    fail "the stored \"Always on top\" is not $topmost: $(grep -i 'always on top' "$ini")"
grep -q "^Classic terminal style=$terminal" "$ini" ||
    fail "the stored \"Classic terminal style\" is not $terminal"

echo "PASS: the window under openbox, $WALK_STEPS random steps (seed $seed)"
