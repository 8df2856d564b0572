#!/usr/bin/env bash
# The Windows window beside the desktop, under wine on a private X server
# with openbox and an X tray (trayer), where wine docks the notification
# area's icons: the classic look in Windows' dark and light choice, the
# icon docked in the tray (with KARBULES_WINE_TRAY_CLICKS=1 also: a click
# hides and shows the window, closing the window keeps the program there,
# the icon's menu ends it with Quit), a second start with --next that asks
# the running window for another karbule, Options' More... with the font
# dialog, and the karbule font of one's own.
#
#   win32-desktop-e2e.sh KARBULES_EXE SHOT_DIR
#
# Exit codes: 0 passed, 1 failed, 77 skipped (a tool missing).
set -euo pipefail
# shellcheck source=tests/e2e/e2e-common.sh
source "$(dirname "$0")/e2e-common.sh"

if [ $# -ne 2 ]; then
    echo "usage: $0 KARBULES_EXE SHOT_DIR" >&2
    exit 1
fi
exe_built=$1
shot_dir=$2
require_tools Xvfb xdotool openbox trayer wine wineserver xprop xwininfo import
[ -f "$exe_built" ] || { echo "FAIL: $exe_built has not been built" >&2; exit 1; }
mkdir -p "$shot_dir"

readonly START_TENTHS=300 EXIT_TENTHS=150

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-win32-desktop.XXXXXX")
program_pid=
openbox_pid=
tray_pid=

use_private_wine "$work"

cleanup() {
    end_process "$program_pid"
    wineserver -k 2>/dev/null || true
    end_process "$tray_pid"
    end_process "$openbox_pid"
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "$shot_dir/win32-desktop-failure.png" 2>/dev/null &&
        echo "screenshot $shot_dir/win32-desktop-failure.png" >&2
    show_file Karbules.ini "${ini:-}"
    report_xvfb "$work"
    exit 1
}

# ------------------------------------------------------------ prefix and fixtures

make_wine_prefix

drive_c=$WINEPREFIX/drive_c
app_dir="$drive_c/Karbules app"
mkdir -p "$app_dir" "$drive_c/data"
cp "$exe_built" "$app_dir/karbules.exe"
ini="$app_dir/Karbules.ini"
sayings="$drive_c/data/sayings.txt"
printf '%s\r\n' "First of four." "%" "Second of four." "%" "Third of four." "%" \
    "Fourth of four." >"$sayings"
awk '{ sub(/\r$/, "") } $0 == "%" { printf "%d\r\n", NR - 1 }' "$sayings" >"$sayings.ndx"
count=$(wc -l <"$sayings.ndx")
printf '%s\r\n' "[General]" "Always on top=0" "Classic terminal style=0" "Start with Windows=0" \
    "Follow color scheme=1" "Tray icon=1" "Keep running in tray=1" "Font name=Tahoma" \
    "Total karbules=$count" "Count=1" 'File0=C:\data\sayings.txt.ndx' "Value0=$count" >"$ini"

personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
set_light() {
    wine reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}

# The walk's place: "Index" of the karbule file's section.
stored_index() {
    awk '{ sub(/\r$/, "") } /^\[/ { inside = (tolower($0) == "[c:\\data\\sayings.txt]") }
         inside && /^Index=/ { print substr($0, 7) }' "$ini"
}

start_program() {
    (cd "$app_dir" && exec wine "$app_dir/karbules.exe" "$@") >"$work/program.log" 2>&1 &
    program_pid=$!
}
program_alive() { kill -0 "$program_pid" 2>/dev/null; }
program_ended() { ! program_alive; }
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
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
not_viewable() { ! viewable "$1"; }

# The colour of one pixel of the window's client area, as "#RRGGBB".
pixel() {
    local x y
    read -r x y < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    import -window root -crop "1x1+$((x + $2))+$((y + $3))" -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-F]\{6\}' | head -n 1
}

tray_panel() { xdotool search --classname '^panel$' 2>/dev/null | head -n 1 | grep .; }
# The icon wine docked in the tray: the window embedded in the panel
# (the one with _XEMBED_INFO), not the tray's own sockets.
tray_icon() {
    local panel id
    panel=$(tray_panel) || return 1
    for id in $(xwininfo -tree -id "$panel" 2>/dev/null | awk '/^ +0x/ { print $1 }'); do
        xprop -id "$id" _XEMBED_INFO 2>/dev/null | grep -q '= ' && echo "$id" && return 0
    done
    return 1
}
# wine takes the click once the pointer has entered the icon.
click_icon() { xdotool mousemove --window "$1" 8 8 sleep 0.5 click "$2"; }
# A left click on the icon until the window is in the state CHECK names
# (viewable or not_viewable), and stays in it: wine, docking in an X tray,
# may lose a click now and then, so one is given again, three at most; a
# click the program took twice would not stay.
click_icon_until() {
    local icon=$1 check=$2 attempt
    for attempt in 1 2 3; do
        click_icon "$icon" 1
        if WAIT_TENTHS=30 wait_for "$check" "$window"; then
            sleep 1
            "$check" "$window" && return 0
            return 1
        fi
        note "the click was lost; again"
    done
    return 1
}

# ------------------------------------------------------------ desktop

start_xvfb "$work" || fail "no X server"
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
wait_for xprop -root _NET_SUPPORTING_WM_CHECK || fail "openbox did not start"
trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    >"$work/trayer.log" 2>&1 &
tray_pid=$!
wait_for tray_panel || fail "the tray did not start"
wineserver -p

# ------------------------------------------------------------ dark, tray, --next

echo "dark: Windows' dark choice, the icon in the tray"
set_light 0
start_program
window=$(main_window)
sleep 1
note "the classic look follows the dark choice"
# Far right in the text area, where no text stands.
background=$(pixel "$window" 560 300)
[ "$background" = "#1E1E1E" ] || fail "the text area is $background, not the dark #1E1E1E"
import -window root "$shot_dir/win32-dark.png"
note "screenshot $shot_dir/win32-dark.png"

note "the icon is in the tray"
wait_for tray_icon || fail "no icon was docked in the tray"
icon=$(tray_icon)

note "a second start with --next asks for another karbule"
before=$(stored_index)
(cd "$app_dir" && timeout 60 wine "$app_dir/karbules.exe" --next) >"$work/second.log" 2>&1 ||
    fail "the second start with --next failed"
next_stored() { [ "$(stored_index)" != "$before" ]; }
WAIT_TENTHS=100 wait_for next_stored || fail "--next left the walk at $before"
[ "$(xdotool search --onlyvisible --name '^Karbules$' | wc -l)" = 1 ] ||
    fail "the second start left a second window"

# wine docks its icon in the X tray, but in some runs leaves it undrawn and
# takes none of its clicks; the click steps run only when asked for
# (KARBULES_WINE_TRAY_CLICKS=1), the Linux tray test covers them on a real
# tray, and the window is ended with Q otherwise.
if [ "${KARBULES_WINE_TRAY_CLICKS:-}" = 1 ]; then
    note "a click on the icon hides and shows the window"
    click_icon_until "$icon" not_viewable || fail "a click on the icon did not hide the window"
    click_icon_until "$icon" viewable || fail "a second click did not show the window"

    note "closing the window keeps the program in the tray"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+F4
    wait_for not_viewable "$window" || fail "Alt+F4 did not close the window"
    sleep 0.5
    program_alive || fail "the program ended although it should keep running in the tray"
    click_icon_until "$icon" viewable || fail "the icon did not bring the window back"

    note "the icon's menu ends the program with Quit"
    sleep 0.6
    click_icon "$icon" 3
    sleep 1
    import -window root "$shot_dir/win32-tray-menu.png"
    xdotool key --clearmodifiers q
    EXIT_WAIT=$EXIT_TENTHS
    WAIT_TENTHS=$EXIT_WAIT wait_for program_ended || fail "Quit in the icon's menu did not end the program"
    wait "$program_pid" || true
    program_pid=

else
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers q
    WAIT_TENTHS=$EXIT_TENTHS wait_for program_ended || fail "Q did not end the program"
    wait "$program_pid" || true
    program_pid=
fi

# ------------------------------------------------------------ light

echo "light: Windows' light choice"
set_light 1
start_program
window=$(main_window)
sleep 1
background=$(pixel "$window" 560 300)
[ "$background" = "#FFFFFF" ] || fail "the text area is $background, not the light #FFFFFF"
import -window root "$shot_dir/win32-light.png"
note "screenshot $shot_dir/win32-light.png"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true

note "Options, More...: the font dialog opens and is cancelled; the minutes are kept"
named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }
gone() { ! named "$1" >/dev/null; }
press() {
    xdotool key --clearmodifiers "$@"
    sleep 0.4
}
press ctrl+o
wait_for named Options || fail "Ctrl+O opened no Options dialog"
press alt+m
wait_for named "More options" || fail "More... opened no dialog"
# The label's letter takes the focus to the button; Space presses it.
press alt+f
WAIT_TENTHS=20 wait_for named Font || press space
wait_for named Font || fail "the font button opened no font dialog"
import -window root "$shot_dir/win32-font-dialog.png"
press Escape
wait_for gone Font || fail "Esc did not close the font dialog"
press alt+e ctrl+a
xdotool type --delay 50 7
press Return
wait_for gone "More options" || fail "Enter did not end More options"
press Return
wait_for gone Options || fail "Enter did not end Options"
xdotool key --clearmodifiers q
WAIT_TENTHS=$EXIT_TENTHS wait_for program_ended || fail "Q did not end the program"
wait "$program_pid" || true
program_pid=
grep -q '^Font name=Tahoma' "$ini" || fail "the font name was not kept"
grep -q '^Show another every=7' "$ini" || fail "the minutes set in More options were not stored"

echo "PASS: the Windows window beside the desktop"
