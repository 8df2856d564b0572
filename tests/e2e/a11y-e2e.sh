#!/usr/bin/env bash
# What a screen reader meets: the real program on a private X server (Xvfb)
# under a window manager (openbox), with a private session bus and the
# accessibility bus, read through AT-SPI by a11y_tree.py (pyatspi) while
# xdotool types. The window manager gives the keyboard focus to each dialog
# as a desktop does; without one, keys meant for a dialog went astray.
#
#   a11y-e2e.sh BIN_DIR SHOT_DIR
#
# A copy of BIN_DIR/karbules runs from a temporary folder beside its own
# Karbules.ini and one small karbule file; HOME and the XDG folders point in
# there too. Links the program opens go to a stand-in for xdg-open that
# writes them down. Screenshots are left in SHOT_DIR. Exit codes: 0 passed,
# 1 failed, 77 skipped (a tool missing).
set -euo pipefail
# shellcheck source=tests/e2e/e2e-common.sh
source "$(dirname "$0")/e2e-common.sh"

if [ $# -ne 2 ]; then
    echo "usage: $0 BIN_DIR SHOT_DIR" >&2
    exit 1
fi
bin_dir=$(realpath "$1")
shot_dir=$2
here=$(cd "$(dirname "$0")" && pwd)

# Debian's own Python: pyatspi comes as a Debian package, not from pip.
readonly PYTHON=/usr/bin/python3
readonly BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher
# The client's whole run, in seconds; each of its waits has a shorter limit.
readonly CLIENT_SECONDS=240

require_tools Xvfb xdotool openbox xprop dbus-run-session dbus-send
for file in "$BUS_LAUNCHER" "$PYTHON"; do
    [ -x "$file" ] && continue
    echo "SKIP: $file is missing (scripts/install-deps.sh test installs it)"
    exit 77
done
if ! "$PYTHON" -c 'import pyatspi' 2>/dev/null; then
    echo "SKIP: pyatspi is not installed (scripts/install-deps.sh test installs it)"
    exit 77
fi
require_program "$bin_dir"

# Everything below runs inside a session bus of its own, which ends with it.
if [ -z "${KARBULES_A11Y_PRIVATE_BUS:-}" ]; then
    KARBULES_A11Y_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-a11y.XXXXXX")
program_pid=
bus_pid=
wm_pid=

cleanup() {
    end_process "$program_pid"
    end_process "$bus_pid"
    end_process "$wm_pid"
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    show_file "program output" "$work/program.log"
    show_file "accessibility bus" "$work/bus.log"
    show_file "window manager" "$work/openbox.log"
    report_xvfb "$work"
    exit 1
}

# ------------------------------------------------------------ fixtures

mkdir -p "$work/app" "$work/home/.config" "$work/runtime" "$work/bin"
chmod 700 "$work/runtime"
cp "$bin_dir/karbules" "$work/app/karbules"
sayings="$work/sayings.txt"
cat >"$sayings" <<'TEXT'
A first saying, to find a word in.
%
A second saying.
%
A third saying.
TEXT
awk '$0 == "%" { printf "%d\r\n", NR - 1 }' "$sayings" >"$sayings.ndx"
count=$(wc -l <"$sayings.ndx")
cat >"$work/app/Karbules.ini" <<INI
[General]
Favorites=$work/favorites.txt
Always on top=1
Classic terminal style=1
Total karbules=$count
Count=1
File0=$sayings.ndx
Value0=$count
INI

# Links go here instead of to a mail program or a browser.
cat >"$work/bin/xdg-open" <<SCRIPT
#!/bin/sh
echo "\$*" >>"$work/opened.txt"
SCRIPT
chmod +x "$work/bin/xdg-open"

# ------------------------------------------------------------ the run

start_xvfb "$work" || fail "the X server did not start"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for wm_ready || fail "openbox did not start"
"$BUS_LAUNCHER" --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
}
wait_for bus_up || fail "the accessibility bus did not start"

(
    cd "$work/app"
    unset WAYLAND_DISPLAY
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
        XDG_DATA_HOME="$work/home/.local/share" PATH="$work/bin:$PATH" BROWSER="$work/bin/xdg-open" \
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec ./karbules
) >"$work/program.log" 2>&1 &
program_pid=$!

window_up() { xdotool search --onlyvisible --name '^Karbules$'; }
WAIT_TENTHS=200 wait_for window_up || fail "the window did not appear"

status=0
timeout "$CLIENT_SECONDS" "$PYTHON" "$here/a11y_tree.py" "$program_pid" "$work" "$shot_dir" ||
    status=$?
[ "$status" -eq 124 ] && fail "the accessibility client did not finish in $CLIENT_SECONDS s"
[ "$status" -eq 0 ] || fail "the accessibility checks failed"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the checks"
echo "PASS: the window as a screen reader reads it"
