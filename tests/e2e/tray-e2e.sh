#!/usr/bin/env bash
# The tray icon on a real X tray: openbox and trayer on a private Xvfb, the
# real program driven with xdotool. The icon is embedded in the tray; a
# click hides and shows the window; closing the window leaves the program in
# the tray, from where it comes back; the icon's menu ends it with Quit.
# Without a tray, closing the window ends the program as ever.
#
#   tray-e2e.sh BIN_DIR SHOT_DIR
#
# Exit codes: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -euo pipefail
# shellcheck source=tests/e2e/e2e-common.sh
source "$(dirname "$0")/e2e-common.sh"

if [ $# -lt 2 ]; then
    echo "usage: $0 BIN_DIR SHOT_DIR" >&2
    exit 1
fi
bin_dir=$1
shot_dir=$2

require_tools Xvfb xdotool openbox trayer xprop xwininfo
require_program "$bin_dir"
# The real X11 platform, which offers the X tray.
export QT_QPA_PLATFORM=xcb

readonly WINDOW_W=592 WINDOW_H=404
readonly WAIT_TENTHS=100

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-tray-e2e.XXXXXX")
program_pid=
wm_pid=
tray_pid=

cleanup() {
    end_process "$program_pid"
    end_process "$tray_pid"
    end_process "$wm_pid"
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT


fail() {
    echo "FAIL: $*" >&2
    screenshot karbules-tray-failure.png >&2 || true
    show_file "program output" "$work/program.log"
    show_file "tray output" "$work/trayer.log"
    report_xvfb "$work"
    exit 1
}

# ------------------------------------------------------------ fixtures

app_dir="$work/app"
mkdir -p "$app_dir"
cp "$bin_dir/karbules" "$app_dir/karbules"
ini="$app_dir/Karbules.ini"
printf 'One in the tray.\n%%\nTwo in the tray.\n%%\nThree in the tray.\n' >"$app_dir/sayings"
awk '$0 == "%" { printf "%d\r\n", NR - 1 }' "$app_dir/sayings" >"$app_dir/sayings.ndx"
write_settings() {
    cat >"$ini" <<INI
[General]
Classic terminal style=0
Always on top=0
Start with Windows=0
Tray icon=1
Keep running in tray=1
Count=1
File0=$app_dir/sayings.ndx
Value0=2
INI
}

# ------------------------------------------------------------ X server and window manager

start_xvfb "$work" || fail "no X server could be started"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for wm_ready || fail "openbox did not start: $(cat "$work/openbox.log")"

program_alive() { kill -0 "$program_pid" 2>/dev/null; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
not_viewable() { ! viewable "$1"; }
size_of() {
    xwininfo -id "$1" 2>/dev/null | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print w "x" h }'
}
program_ended() { ! program_alive; }

# The main window: the program's "Karbules" with the client size.
main_window() {
    local id
    for id in $(xdotool search --name '^Karbules$' 2>/dev/null); do
        [ "$(size_of "$id")" = "${WINDOW_W}x${WINDOW_H}" ] && echo "$id" && return 0
    done
    return 1
}

# The tray's panel, and the program's icon embedded in it.
tray_panel() { xdotool search --classname '^panel$' 2>/dev/null | head -n 1 | grep .; }
tray_icon() {
    local panel
    panel=$(tray_panel) || return 1
    xwininfo -tree -id "$panel" 2>/dev/null | awk '/"Karbules"/ { print $1; exit }' | grep .
}
click_icon() {
    local icon=$1 button=$2
    xdotool mousemove --window "$icon" 11 11 click "$button"
}

start_program() {
    "$app_dir/karbules" >"$work/program.log" 2>&1 &
    program_pid=$!
    wait_for main_window || fail "the window did not appear"
    main=$(main_window)
    wait_for viewable "$main" || fail "the window is not shown"
}

# ------------------------------------------------------------ with a tray

trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    >"$work/trayer.log" 2>&1 &
tray_pid=$!
wait_for tray_panel || fail "the tray did not start"
echo "X server on $DISPLAY with openbox and trayer"

write_settings
start_program
note "icon in the tray"
wait_for tray_icon || fail "no icon of the program is embedded in the tray"
icon=$(tray_icon)
screenshot karbules-tray.png

note "a click on the icon hides and shows the window"
click_icon "$icon" 1
wait_for not_viewable "$main" || fail "a click on the icon did not hide the window"
program_alive || fail "the program ended when its window was hidden"
click_icon "$icon" 1
wait_for viewable "$main" || fail "a second click did not show the window"

note "closing the window leaves the program in the tray"
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
wait_for not_viewable "$main" || fail "Alt+F4 did not close the window"
sleep 0.5
program_alive || fail "the program ended although it should keep running in the tray"
tray_icon >/dev/null || fail "the icon left the tray with the window"
click_icon "$icon" 1
wait_for viewable "$main" || fail "the icon did not bring the window back"

note "the icon's menu ends the program with Quit"
click_icon "$icon" 3
popup_shown() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null); do
        [ "$id" = "$main" ] || [ "$id" = "$icon" ] || return 0
    done
    return 1
}
wait_for popup_shown || fail "a right click on the icon opened no menu"
screenshot karbules-tray-menu.png
xdotool key --clearmodifiers q
wait_for program_ended || fail "Quit in the icon's menu did not end the program"
code=0
wait "$program_pid" || code=$?
program_pid=
[ "$code" = 0 ] || fail "the program ended with $code after Quit"
grep -q '^Tray icon=1' "$ini" || fail "the tray option was not kept"

# ------------------------------------------------------------ without a tray

end_process "$tray_pid"
tray_pid=
no_panel() { ! tray_panel >/dev/null; }
wait_for no_panel || fail "the tray did not end"

note "without a tray, closing the window ends the program"
write_settings
start_program
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
wait_for program_ended || fail "without a tray, closing the window left the program running"
code=0
wait "$program_pid" || code=$?
program_pid=
[ "$code" = 0 ] || fail "the program ended with $code"

echo "PASS: the tray icon on a real X tray"
