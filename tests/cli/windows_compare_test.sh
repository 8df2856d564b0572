#!/usr/bin/env bash
# The Linux and the Windows karbules-cli on the same collections: the same
# index bytes, the same walk of one file over 130 picks, the same settings
# bytes apart from the paths, the same picks for one --seed, the same
# answers to every command; and two Windows copies at once lose no pick.
# Skipped (77) without the Windows build or wine.
#
#   windows_compare_test.sh LINUX_CLI WINDOWS_CLI.exe WINE_ENV_SCRIPT
set -euo pipefail
linux_cli=$(realpath "$1") windows_cli=$(realpath -m "$2") wine_env=$(realpath "$3")
if [ ! -x "$windows_cli" ] || ! command -v wine >/dev/null; then
  echo "windows-compare: no $windows_cli or no wine: skipped"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/karbules-compare.XXXXXX")
# The test's own wine prefix, HOME and wineserver.
export KARBULES_WINE_STATE=$work/wine
cleanup() {
  "$wine_env" stop "$work" >/dev/null 2>&1 || true
  # wine's services may still write into the prefix for a moment.
  rm -rf "$work" 2>/dev/null || { sleep 2; rm -rf "$work"; } || true
}
trap cleanup EXIT
trap 'echo "windows-compare: a step failed at line $LINENO" >&2' ERR
"$wine_env" start "$work"
mkdir -p "$work/linux" "$work/windows"
# Each program's own private folders; the Linux one as run-isolated.sh
# gives them.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state
mkdir -p "$HOME"

status=0
fail() {
  echo "windows-compare: $*" >&2
  status=1
}

make_collections() { # FOLDER
  mkdir -p "$1/folder"
  {
    for i in $(seq 1 37); do
      [ "$i" -eq 1 ] || echo %
      echo "saying $i: a$(printf 'b%.0s' $(seq 1 $((i % 7))))"
      [ $((i % 5)) -ne 0 ] || printf 'a second line, \xc3\xa9t\xc3\xa9 and Apple pie\n'
    done
  } >"$1/a.txt"
  printf 'alpha\n%%\nbeta APPLE\n%%\ngamma\n' >"$1/folder/b.txt"
  printf 'delta\r\n%%\r\nepsilon apple\r\n' >"$1/folder/c.txt"
  printf 'Uryyb\n%%\nJbeyq\n' >"$1/folder/jokes-o"
}
make_collections "$work/linux"
make_collections "$work/windows"

win_folder="Z:${work//\//\\}\\windows"
# Runs one program in its folder: its standard output and error, then its
# exit code, with the Windows paths written as the Linux ones.
run_linux() {
  (cd "$work/linux" && "$linux_cli" --settings "$settings" "$@" 2>&1; echo "exit $?")
}
run_windows() {
  (cd "$work/windows" && "$wine_env" run "$windows_cli" --settings "$settings" "$@" 2>&1
   echo "exit $?") | WIN="$win_folder" LIN="$work/linux" perl -pe \
    's/\Q$ENV{WIN}\E([^\s]*)/my $p = $1; $p =~ tr!\\\\!\/!; "$ENV{LIN}$p"/ge'
}
# The same answer from both, or the difference.
same() { # WHAT ARGUMENTS...
  local what=$1
  shift
  local linux windows
  linux=$(run_linux "$@")
  windows=$(run_windows "$@")
  [ "$linux" = "$windows" ] ||
    fail "$what differs: $(diff <(echo "$linux") <(echo "$windows") | head -20)"
}
settings_bytes() { # SIDE
  if [ "$1" = windows ]; then
    WIN="$win_folder" LIN="$work/linux" perl -pe \
      's/\Q$ENV{WIN}\E([^\r\n\]=]*)/my $p = $1; $p =~ tr!\\\\!\/!; "$ENV{LIN}$p"/ge' \
      "$work/windows/$settings"
  else
    cat "$work/linux/$settings"
  fi
}
same_settings() { # WHAT
  cmp -s <(settings_bytes linux) <(settings_bytes windows) ||
    fail "$1: the settings differ: $(diff <(settings_bytes linux | od -c) \
      <(settings_bytes windows | od -c) | head -10)"
}

# Indexes: byte for byte.
settings=index.ini
same "index" index a.txt folder/b.txt folder/c.txt folder/jokes-o
for index in a.txt.ndx folder/b.txt.ndx folder/c.txt.ndx folder/jokes-o.ndx; do
  cmp "$work/linux/$index" "$work/windows/$index" || fail "the index $index differs"
done

# One file's walk over 130 picks (five rounds through its 37 karbules and
# more), and the settings after it.
settings=walk.ini
same "select" select a.txt.ndx
walk_linux=$(for _ in $(seq 1 130); do run_linux next; done)
walk_windows=$(for _ in $(seq 1 130); do run_windows next; done)
[ "$walk_linux" = "$walk_windows" ] ||
  fail "the walk differs: $(diff <(echo "$walk_linux") <(echo "$walk_windows") | head -10)"
[ "$(grep -c '^saying' <<<"$walk_linux")" -eq 130 ] || fail "the walk showed not 130 karbules"
same_settings "the walk"

# Every command, the same answers; picks seeded.
settings=commands.ini
same "select" select a.txt.ndx
same "add a folder" add folder
same "list" list
same "files" -f
for seed in 1 2 3 4 5 6 7 8 9 10 11 12 42 1000000 4294967295; do
  same "the pick of seed $seed" next --seed "$seed"
  same "a short pick of seed $seed" -s -n 20 -c --seed "$seed"
done
same "-e" next -e --seed 17
same "rot13" -o --seed 5
same "a search" -m apple
same "a search ignoring case" -m 'apple|ALPHA' -i
same "a search that finds nothing" -m zzz
same "a wrong pattern" -m '('
same_settings "the commands"
same "remove" remove folder
same "list after remove" list
same "reset" reset --yes
same "list after reset" list
same_settings "remove and reset"
same "a wrong command" frobnicate
same "a missing index" select missing.ndx

# Two Windows copies at once over one file of 37 karbules: 36 picks, none
# lost, so none shown twice within the walk.
settings=both.ini
run_windows select a.txt.ndx >/dev/null
picks() { for _ in $(seq 1 18); do run_windows next | grep '^saying'; done; }
picks >"$work/first" &
first=$!
picks >"$work/second"
wait "$first"
shown=$(cat "$work/first" "$work/second")
count=$(grep -c . <<<"$shown" || true)
[ "$count" -eq 36 ] || fail "two copies showed $count karbules, not 36"
twice=$(sort <<<"$shown" | uniq -d)
[ -z "$twice" ] || fail "two copies at once showed twice: $twice"

[ "$status" -eq 0 ] && echo "windows-compare: the two builds agree"
exit "$status"
