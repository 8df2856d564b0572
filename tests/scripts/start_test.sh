#!/usr/bin/env bash
# scripts/start.sh, what scripts/run.sh ends with, on a copy of the built
# programs (their settings go beside the copy): with a display that cannot
# be opened, and with none at all, a karbule shows in the terminal and the
# window program's one-line reason comes first.
#
#   start_test.sh SOURCE_FOLDER BUILD_FOLDER
set -euo pipefail
source_dir=$1 build=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-start.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/share"
cp "$build/bin/karbules" "$build/bin/karbules-cli" "$work/bin/"
cp -r "$build/share/karbules" "$work/share/"

# A display number no X server here answers.
display=:$((100 + RANDOM % 400))
while [ -e "/tmp/.X11-unix/X${display#:}" ]; do display=:$((${display#:} + 1)); done

for case in unopenable none; do
  code=0
  if [ $case = unopenable ]; then
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
      "$source_dir/scripts/start.sh" "$work/bin" >"$work/out" 2>"$work/err" || code=$?
  else
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u DISPLAY \
      "$source_dir/scripts/start.sh" "$work/bin" >"$work/out" 2>"$work/err" || code=$?
  fi
  [ $code -eq 0 ] || fail "$case display: exit $code: $(cat "$work/err")"
  [ -s "$work/out" ] || fail "$case display: no karbule in the terminal: $(cat "$work/err")"
  grep -q "in the terminal instead" "$work/err" || fail "$case display: no word of the terminal"
  if [ $case = unopenable ]; then
    grep -qF "\"$display\"" "$work/err" || fail "the display is not named: $(cat "$work/err")"
    ! grep -q "Reinstalling\|Aborted\|core dumped" "$work/err" ||
      fail "the window program aborted: $(cat "$work/err")"
  fi
done
[ -f "$work/bin/Karbules.ini" ] || fail "the copy's settings are not beside it"
echo "start: passed"
