#!/usr/bin/env bash
# Times the start of karbules.exe under wine, on Xvfb with openbox, against
# a bare Win32 window built the same way: from the launch until the window
# is visible, RUNS times each, in a prefix of its own; and the sizes of
# both executables. Both run as the packages ship them, without their debug
# information: wine reads a RelWithDebInfo karbules.exe (some 27 MB, nine
# tenths of it debug information) before its first instruction, which cost
# more than all of the program's own start. Run by hand:
#
#   bench/win32/win32-start.sh build-windows [RUNS]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-10}
source "$(dirname "$0")/../../tests/e2e/e2e-common.sh"
require_tools Xvfb xdotool openbox wine wineserver xprop

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-win32-bench.XXXXXX")
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
mkdir -p "$HOME"
openbox_pid=
cleanup() {
    wineserver -k 2>/dev/null || true
    end_process "$openbox_pid"
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

env -u DISPLAY wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
# The bitmap "MS Sans Serif" (sserife.fon) too: the layouts are measured in it.
cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"
app=$WINEPREFIX/drive_c/app
mkdir -p "$app"
# Stripped as packaging/windows/make-packages.sh strips them.
for exe in karbules.exe bench_bare_win32.exe; do
    x86_64-w64-mingw32-strip --strip-debug -o "$app/$exe" "$build/bin/$exe"
done
# A settings file without files: the window shows the no-files notice, so
# the karbules run selects the sample-free path; one file keeps it honest.
printf '%s\r\n' "Well begun is half done." "%" "A stitch in time saves nine." >"$app/w.txt"
printf '1\r\n' >"$app/w.txt.ndx"
printf '%s\r\n' "[General]" "Start with Windows=0" "Total karbules=1" "Count=1" \
    'File0=C:\app\w.txt.ndx' "Value0=1" >"$app/Karbules.ini"

start_xvfb "$work"
openbox >/dev/null 2>&1 &
openbox_pid=$!
wait_for xprop -root _NET_SUPPORTING_WM_CHECK
wineserver -p
# One start each to warm wine's own services, not counted.
time_start() { # EXE NAME CLOSE_KEY: prints milliseconds to a visible window
    local exe=$1 name=$2 close=$3 start id pid
    start=$(date +%s%N)
    (cd "$app" && exec wine "$app/$exe") >/dev/null 2>&1 &
    pid=$!
    until id=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n 1) && [ -n "$id" ]; do
        sleep 0.01
    done
    echo $((($(date +%s%N) - start) / 1000000))
    # A key that comes before the window takes the keyboard is lost: sent
    # again each second until the program has ended, for 30 s at most.
    local tenths
    for ((tenths = 0; tenths < 300; tenths++)); do
        if ((tenths % 10 == 0)); then
            xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
            xdotool key --clearmodifiers "$close" 2>/dev/null || true
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
}
time_start bench_bare_win32.exe Bare alt+F4 >/dev/null
time_start karbules.exe Karbules q >/dev/null

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
bare=$(for ((i = 0; i < runs; i++)); do time_start bench_bare_win32.exe Bare alt+F4; done | median)
karbules=$(for ((i = 0; i < runs; i++)); do time_start karbules.exe Karbules q; done | median)
echo "start to visible window, median of $runs: bare $bare ms, karbules.exe $karbules ms"
# Sizes as shipped, and as built.
echo "size as shipped: bare $(stat -c %s "$app/bench_bare_win32.exe") bytes," \
    "karbules.exe $(stat -c %s "$app/karbules.exe") bytes" \
    "(as built: $(stat -c %s "$build/bin/karbules.exe") bytes)"
