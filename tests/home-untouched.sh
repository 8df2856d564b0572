#!/usr/bin/env bash
# Whether a run left anything in the invoking user's home: every build step
# and test has folders of its own, so nothing there may be newer than the
# start of the run.
#
#   tests/home-untouched.sh start MARKER   notes the start in MARKER (a file
#                                          outside the home)
#   tests/home-untouched.sh check MARKER   lists what changed since, and
#                                          fails if anything did
#
# Left out: the source folder, when it lies in the home (the build folders
# are in it), and the compiler cache the user set up (scripts/package.sh
# lends it to the package build on purpose).
set -euo pipefail
mode=${1:?usage: tests/home-untouched.sh start|check MARKER}
marker=${2:?usage: tests/home-untouched.sh start|check MARKER}
home=$(realpath "${HOME:?HOME is not set}")

case $mode in
  start)
    case $(realpath -m "$marker") in
      "$home" | "$home"/*) echo "home-untouched: the marker must lie outside $home" >&2; exit 2 ;;
    esac
    touch "$marker"
    ;;
  check)
    [ -f "$marker" ] || { echo "home-untouched: no marker $marker" >&2; exit 2; }
    source_dir=$(realpath "$(dirname "$0")/..")
    skip=(-path "$source_dir")
    if command -v ccache >/dev/null; then
      cache=$(ccache -k cache_dir 2>/dev/null || true)
      [ -z "$cache" ] || skip+=(-o -path "$(realpath -m "$cache")")
    fi
    changed=$(find "$home" -xdev \( "${skip[@]}" \) -prune -o -newer "$marker" -print 2>/dev/null |
      sort || true)
    if [ -n "$changed" ]; then
      {
        echo "home-untouched: FAIL: the run changed these in $home:"
        echo "$changed"
        echo "home-untouched: (a program of the desktop may have written some; the rest came" \
          "from a build step or a test without a private HOME)"
      } >&2
      exit 1
    fi
    echo "home-untouched: nothing in $home changed during the run"
    ;;
  *) echo "usage: tests/home-untouched.sh start|check MARKER" >&2; exit 2 ;;
esac
