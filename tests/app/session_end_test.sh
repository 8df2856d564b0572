#!/usr/bin/env bash
# The window program installed into a throwaway DESTDIR and started by an
# unprivileged user on a private X server (Xvfb): the first start shows a
# karbule from the installed samples, not the notice that no file is
# selected. Then, for each of SIGTERM, SIGHUP and SIGINT in turn, an option
# changed in the session ("Always on top", through its menu) must be in the
# settings file after the signal, and the autostart entry written or
# removed, as when the window is closed. Last, SIGTERM while Space waits for
# a settings lock that a stopped program holds ends the program in a second.
#
#   session_end_test.sh BUILD_FOLDER LOCK_HOLDER
# Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb or xdotool).
set -euo pipefail
# shellcheck source=tests/e2e/e2e-common.sh
source "$(dirname "$0")/../e2e/e2e-common.sh"
build=$1
lock_holder=$2

require_tools Xvfb xdotool

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-session.XXXXXX")
chmod 755 "$work"
app_pid=
holder=
cleanup() {
  if [ -n "$holder" ]; then kill -KILL "$holder" 2>/dev/null || true; fi
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; wait "$app_pid" 2>/dev/null || true; fi
  stop_xvfb
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/app.log" ] && cat "$work/app.log"; report_xvfb "$work"; exit 1; }

# cmake --install writes the build's install_manifest.txt, which a real
# install's uninstall reads: it is put back as it was.
manifest=$build/install_manifest.txt
[ ! -e "$manifest" ] || cp "$manifest" "$work/manifest"
DESTDIR=$work/root cmake --install "$build" --prefix /usr/local >/dev/null
if [ -e "$work/manifest" ]; then cp "$work/manifest" "$manifest"; else rm -f "$manifest"; fi
program=$work/root/usr/local/bin/karbules
samples=$work/root/usr/local/share/karbules
# Read-only as an installed copy is, also to an ordinary user who runs the
# test and owns the tree: the settings must go to the XDG folder.
chmod -R a-w "$work/root"

user=nobody
# setpriv replaces itself by the program, so the pid is the program's own.
run_as() {
  if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups -- "$@"
  else
    exec "$@"
  fi
}
home=$work/home
mkdir -p "$home/runtime"
chmod 777 "$home"
[ "$(id -u)" -ne 0 ] || chown -R "$user" "$home"
chmod 700 "$home/runtime"
settings=$home/config/Karbules/Karbules.ini
entry=$home/config/autostart/karbules.desktop

start_xvfb "$work" || fail "Xvfb did not start"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

value() { sed -n "s/^$1=//p" "$settings" | tr -d "\r"; }
find_window() { xdotool search --onlyvisible --name '^Karbules$' | head -n 1 | grep .; }
notice_shown() { xdotool search --onlyvisible --name '^No karbule files$' | grep -q .; }
gone() { ! kill -0 "$app_pid" 2>/dev/null; }

run=0
for signal in TERM HUP INT; do
  run=$((run + 1))
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
    run_as "$program" >"$work/app.log" 2>&1 &
  app_pid=$!
  wait_for find_window || { notice_shown && fail "run $run: the notice shows, not a karbule"; fail "run $run: no window"; }
  window=$(find_window)
  if [ $run -eq 1 ]; then
    grep -q "^File0=$samples/Proverbs.txt.ndx" "$settings" ||
      fail "the first start did not select the installed samples: $(cat "$settings")"
    grep -q "^\[$samples/Proverbs.txt\]" "$settings" || fail "no karbule was picked at the first start"
    ontop_before=1
  else
    ontop_before=$(value "Always on top")
  fi
  [ ! -e "$(dirname "$program")/Karbules.ini" ] || fail "settings were written beside the program"

  # Always on top through its menu: Alt+O opens the Options menu, A the item.
  xdotool windowfocus --sync "$window"
  xdotool key --window "$window" alt+o
  sleep 0.5
  xdotool key a
  sleep 0.5

  kill -s "$signal" "$app_pid"
  wait_for gone || fail "run $run: SIG$signal did not end the program"
  code=0
  wait "$app_pid" || code=$?
  app_pid=
  [ $code -eq 0 ] || fail "run $run: exit code $code after SIG$signal"

  ontop_after=$(value "Always on top")
  [ "$ontop_after" = $((1 - ontop_before)) ] ||
    fail "run $run: after SIG$signal \"Always on top\" is '$ontop_after', not $((1 - ontop_before))"
  if [ "$(value "Start with Windows")" = 1 ]; then
    grep -q "^Exec=\"$program\" -delay$" "$entry" || fail "run $run: no autostart entry after SIG$signal"
  else
    [ ! -e "$entry" ] || fail "run $run: the autostart entry was not removed after SIG$signal"
  fi
  # The last run ends with start at login switched off.
  if [ $run -eq 2 ]; then
    sed -i 's/^Start with Windows=1/Start with Windows=0/' "$settings"
  fi
done

# Space while another program holds the settings lock and is stopped: the
# pick waits for the lock, and SIGTERM during that wait must end the
# program within a second, with no box at the end.
HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
  run_as "$program" >"$work/app.log" 2>&1 &
app_pid=$!
wait_for find_window || fail "space run: no window"
window=$(find_window)
"$lock_holder" "$(dirname "$settings")/.Karbules.ini.lock" >"$work/holder.out" &
holder=$!
wait_for grep -q held "$work/holder.out" || fail "space run: the holder got no lock"
kill -STOP "$holder"
xdotool windowfocus --sync "$window"
xdotool key --window "$window" space
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "space run: the program ended before the signal"
started=$(date +%s%N)
kill -s TERM "$app_pid"
WAIT_TENTHS=10 wait_for gone || fail "space run: still running 1 s after SIGTERM during a lock wait"
took=$((($(date +%s%N) - started) / 1000000))
wait "$app_pid" || true
app_pid=
kill -KILL "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
holder=
echo "space run: ended $took ms after SIGTERM"
echo "4 passed, 0 failed"
