#!/usr/bin/env bash
# End to end: the real window under Xvfb. Three presses of Space advance the
# stored walk by three picks (checked against karbules-cli on a copy of the
# same settings), Q closes the window, and the options and the autostart
# entry are written. A screenshot is left for a person to look at.
# Usage: run_e2e.sh KARBULES KARBULES_CLI SCREENSHOT_FOLDER
set -euo pipefail
# shellcheck source=tests/e2e/xvfb.sh
source "$(dirname "$0")/xvfb.sh"

gui=$1 cli=$2 shots=$3
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-e2e.XXXXXX")
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# "Index Round" of one progress section of a settings file.
progress() {
  awk -v section="[$2]" '
    { sub(/\r$/, "") }
    $0 == section { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && /^Index=/ { index_ = substr($0, 7) }
    inside && /^Round=/ { round = substr($0, 7) }
    END { print index_ " " round }' "$1"
}

mkdir -p "$work/app" "$work/cli" "$work/home/.config" "$work/runtime" "$shots"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

cp "$gui" "$work/app/karbules"
karbule="$work/app/sample.txt"
printf 'Top of the file\r\n%%\r\nFirst\r\n%%\r\nSecond\r\n%%\r\nThird\r\n' >"$karbule"
printf '1\r\n3\r\n5\r\n' >"$karbule.ndx"
printf '[General]\r\nCount=1\r\nValue0=3\r\nFile0=%s\r\nTotal karbules=3\r\n' \
  "$karbule.ndx" >"$work/app/Karbules.ini"
cp "$work/app/Karbules.ini" "$work/cli/Karbules.ini"

# The walk the same settings take over four picks: the one at start, then three.
for _ in 1 2 3 4; do "$cli" --settings "$work/cli/Karbules.ini" next >/dev/null 2>&1; done
expected=$(progress "$work/cli/Karbules.ini" "$karbule")

start_xvfb "$work" || fail "Xvfb did not start"

"$work/app/karbules" >"$work/app.log" 2>&1 &
app_pid=$!
find_window() { xdotool search --onlyvisible --name '^Karbules$' | head -n 1 | grep .; }
wait_for find_window || fail "the window did not appear"
window=$(find_window)

started=$(progress "$work/app/Karbules.ini" "$karbule")
[ "$started" = "0 0" ] || fail "progress after the first pick is '$started', not '0 0': $(cat "$work/app/Karbules.ini")"

# Without a window manager nothing gives the focus: give it to the window.
xdotool windowfocus --sync "$window"
for _ in 1 2 3; do
  xdotool key --window "$window" space
done
advanced() { [ "$(progress "$work/app/Karbules.ini" "$karbule")" = "$expected" ]; }
wait_for advanced ||
  fail "progress is '$(progress "$work/app/Karbules.ini" "$karbule")', expected '$expected'"

import -window root "$shots/karbules-e2e.png"

# The window is gone before the key comes up again: that key-up may fail.
xdotool key --window "$window" q 2>/dev/null || true
closed() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_for closed || fail "Q did not close the window"
wait "$app_pid" || fail "the program exited with an error"
app_pid=

for key in "Favorites" "Always on top" "Classic terminal style" "Startup delay" \
  "Start with Windows" "Pondered probability" "Window background color" \
  "Window font color" "Background color" "Font color" "Inactive color"; do
  grep -q "^$key=" "$work/app/Karbules.ini" || fail "\"$key\" was not written"
done
entry="$XDG_CONFIG_HOME/autostart/karbules.desktop"
[ -f "$entry" ] || fail "no autostart entry"
grep -q "^Exec=\"$work/app/karbules\" -delay$" "$entry" || fail "wrong Exec line: $(grep Exec "$entry")"

echo "1 passed, 0 failed"
