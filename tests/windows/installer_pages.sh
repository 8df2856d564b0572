#!/usr/bin/env bash
# Goes through the installer's and the uninstaller's pages under wine, as a
# user would, on a virtual screen with a window manager, and keeps a picture
# of each page (and of the installed program, when the installer carries the
# window program) in BUILD_FOLDER/screenshots:
#
#   installer_pages.sh BUILD_FOLDER
#
# Each page must come up with its window's title; the pictures are for
# people to look at.
set -euo pipefail
build=$(realpath "$1")
# shellcheck source=/dev/null
. "$build/windows-package.env"
setup_file=$build/package/karbules-$VERSION-setup.exe
shots=$build/screenshots
work=$build/tests/installer-pages
say() { echo "installer_pages: $*" >&2; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# The virtual screen first, so the prefix is made with no display.
unset DISPLAY WAYLAND_DISPLAY
rm -rf "$shots"
mkdir -p "$shots"
# shellcheck source=wine-prefix.sh
. "$(dirname "$0")/wine-prefix.sh"
start_screen() { # a virtual screen with a window manager, for the next pages
  # -noreset: the screen stays as it is when its last program ends.
  exec 8< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null)
  xvfb_pid=$!
  read -r display <&8
  export DISPLAY=:$display
  openbox >/dev/null 2>&1 &
  openbox_pid=$!
  sleep 1
}
stop_screen() {
  kill "$openbox_pid" "$xvfb_pid" 2>/dev/null || true
  wait "$openbox_pid" 2>/dev/null || true
}
trap 'wineserver -k 2>/dev/null || true; stop_screen' EXIT
start_screen

window_of() { # TITLE: waits for the window and prints its id
  local id
  for _ in $(seq 1 60); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.5
  done
  fail "no window '$1' came up"
}
shot() { # NAME: the screen as it is, once the page has drawn
  sleep 1.5
  import -window root "$shots/$1.png"
  say "kept $shots/$1.png"
}
press() { # WINDOW KEY
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key --window "$1" "$2"
}

wine "$setup_file" </dev/null >/dev/null 2>&1 &
setup=$(window_of "Karbules $VERSION Setup")
shot 1-installer-welcome
press "$setup" Return
shot 2-installer-licence
press "$setup" Return
shot 3-installer-folder
press "$setup" Return
# Installed, it moves on to the last page by itself.
sleep 2
shot 4-installer-finished
press "$setup" Return
# Whether karbules.exe runs in this test's prefix (not in another's).
program_runs() {
  local pid
  for pid in $(pgrep -f 'karbules\.exe' || true); do
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && return 0
  done
  return 1
}
close() { # WINDOW: closed as a user closes it, and its program ended
  # Alt+F4 goes through the program's own close; a window destroyed from
  # the X side would leave the program running without one.
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key alt+F4
  for _ in $(seq 1 20); do
    program_runs || return 0
    sleep 0.5
  done
  fail "the program still runs after its window was closed"
}
if [ -n "$WINDOW" ]; then
  # The last page starts the program (its box is ticked).
  close "$(window_of "^Karbules$")"
  # Then as a user starts it: what the Start menu entry names, in its folder.
  app_data=$(win cmd /c echo '%APPDATA%')
  entry=$(python3 "$(dirname "$0")/shortcut.py" \
    "$(unix_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Karbules.lnk")")
  target=$(unix_path "$(sed -n 's/^target=//p' <<<"$entry")")
  folder=$(unix_path "$(sed -n 's/^folder=//p' <<<"$entry")")
  [ -f "$target" ] || fail "the Start menu entry names no program: $entry"
  (cd "$folder" && wine "$target" </dev/null >/dev/null 2>&1 &)
  program=$(window_of "^Karbules$")
  shot 5-installed-program
  close "$program"
fi
sleep 2

# A fresh server and screen for the uninstaller: under wine 8 its window was
# seen to vanish at once, with every other window, when it came on the
# installer's.
wineserver -k 2>/dev/null || true
wineserver -w
stop_screen
start_screen
wineserver -p </dev/null >/dev/null 2>&1
local_app_data=$(win cmd /c echo '%LOCALAPPDATA%')
uninstaller=$(unix_path "$local_app_data\\Programs\\Karbules\\Uninstall.exe")
[ -f "$uninstaller" ] || fail "nothing was installed: $uninstaller is missing"
# It copies itself to the temporary folder, starts the copy and ends.
wine "$uninstaller" </dev/null >/dev/null 2>&1 || true
sleep 3
remove=$(window_of "Karbules $VERSION Uninstall")
shot 6-uninstaller-confirm
press "$remove" Return
sleep 2
shot 7-uninstaller-finished
# Finish; the page may have closed already, which is what Finish is for.
xdotool windowactivate --sync "$remove" 2>/dev/null || true
xdotool key --window "$remove" Return 2>/dev/null || true
for _ in $(seq 1 20); do
  xdotool search --onlyvisible --name "Karbules $VERSION Uninstall" >/dev/null 2>&1 || break
  sleep 0.5
done
xdotool search --onlyvisible --name "Karbules $VERSION Uninstall" >/dev/null 2>&1 &&
  fail "the uninstaller's last page stays after Finish"
say "the pages are in $shots"
