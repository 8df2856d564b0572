#!/usr/bin/env bash
# Times two builds of karbules-cli.exe under wine on the same files, in
# rounds (one of each, the order turning), in a prefix of their own with
# one lasting wineserver: the index build of a karbule file and the pick of
# its last place (the walk set there before each pick). Prints the median
# wall time of each, and the ratio of the second build to the first. Run by
# hand, with a karbule file of CR LF lines ending in "%" (the speed bench's
# big.txt, kept with --keep, say):
#
#   bench/win32/cli-rows.sh BEFORE.exe NOW.exe FILE [RUNS]
set -euo pipefail
before=$(realpath "$1")
now=$(realpath "$2")
file=$(realpath "$3")
runs=${4:-9}

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-wine-rows.XXXXXX")
export WINEPREFIX=$work/prefix HOME=$work/home WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$HOME"
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i </dev/null >/dev/null 2>&1
wineserver -w
# One server for the whole run, so that no program waits for its own.
wineserver -p </dev/null >/dev/null 2>&1 || true

# Each build has its copy of the file, its index, its settings and its
# cache (AppData of its own user name would need two prefixes: the cache
# there is shared, and each build's first pick after the other's index
# build is timed as the first pick after an index build is).
names=(before now)
programs=("$before" "$now")
for b in 0 1; do
    dir=$WINEPREFIX/drive_c/${names[b]}
    mkdir -p "$dir"
    cp "$file" "$dir/k.txt"
    wine "${programs[b]}" --settings "C:\\${names[b]}\\k.ini" index "C:\\${names[b]}\\k.txt" >/dev/null
    wine "${programs[b]}" --settings "C:\\${names[b]}\\k.ini" select "C:\\${names[b]}\\k.txt.ndx" >/dev/null
done
last=$(($(wc -l <"$WINEPREFIX/drive_c/now/k.txt.ndx") - 1))
sleep 1.1

ms() { date +%s%N; }
declare -A samples
to_last() { # SETTINGS
    printf '\r\n[C:\\%s\\k.txt]\r\nIndex=%s\r\nRound=0\r\n' "$2" "$last" >>"$1"
}
for ((round = 0; round < runs; round++)); do
    for k in 0 1; do
        b=$(((k + round) % 2))
        name=${names[b]}
        ini=$WINEPREFIX/drive_c/$name/k.ini
        t0=$(ms)
        wine "${programs[b]}" --settings "C:\\$name\\k.ini" index "C:\\$name\\k.txt" >/dev/null
        t1=$(ms)
        samples[index,$b]+="$(((t1 - t0) / 1000)) "
        # A walk written last wins over one before it in the file.
        grep -v -e '^Index=' -e '^Round=' "$ini" | grep -v -F "[C:\\$name\\k.txt]" >"$ini.new" || true
        mv "$ini.new" "$ini"
        to_last "$ini" "$name"
        t0=$(ms)
        wine "${programs[b]}" --settings "C:\\$name\\k.ini" next >/dev/null
        t1=$(ms)
        samples[pick,$b]+="$(((t1 - t0) / 1000)) "
    done
done

median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR] = $1} END {print (NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2) / 1000}'; }
echo "| Row (under wine, median of $runs) | Before | Now | Now / Before |"
echo "|---|---|---|---|"
for row in index pick; do
    b0=$(echo "${samples[$row,0]}" | median)
    b1=$(echo "${samples[$row,1]}" | median)
    label=$([ "$row" = index ] && echo "index build" || echo "first pick after it, last place")
    echo "| $label | $b0 ms | $b1 ms | $(awk "BEGIN {printf \"%.2f\", $b1 / $b0}") |"
done
