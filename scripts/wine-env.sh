#!/usr/bin/env bash
# Runs Windows programs of a cross build under wine, in a prefix of the
# build folder's own, with HOME and the XDG folders inside it, so no run
# touches the real user's wine or files.
#
#   wine-env.sh start BUILD_FOLDER       make a fresh prefix, keep one
#                                        wineserver for the run
#   wine-env.sh stop BUILD_FOLDER        end that wineserver
#   wine-env.sh run PROGRAM.exe ARGS...  run it there (the build folder is
#                                        the one above PROGRAM holding
#                                        CMakeCache.txt); its exit code.
#                                        Makes the prefix if there is none.
#
# With KARBULES_WINE_STATE set, the prefix, HOME and the rest lie in that
# folder instead of BUILD_FOLDER/wine (a test's own, beside a suite's).
#
# ctest calls "run" for every test program (the toolchain's emulator) and
# "start"/"stop" around them: without one lasting wineserver each program
# waits for a server of its own to start and stop, and a suite takes fifty
# times as long.
set -euo pipefail
say() { echo "wine-env: $*" >&2; }

use_folder() { # BUILD_FOLDER
  local state
  # KARBULES_WINE_STATE: a prefix of a test's own instead of the build's.
  state=${KARBULES_WINE_STATE:-$(realpath -m "$1")/wine}
  mkdir -p "$state/home"
  export WINEPREFIX=$state/prefix
  export HOME=$state/home
  export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
  export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
  export XDG_RUNTIME_DIR=$state/runtime
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
  export WINEDEBUG=-all
  # No download dialogs for .NET and the HTML engine (our programs use
  # neither), no menu entries of wine made in the private HOME.
  export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
  lock=$state/lock
}

# The folder of the cross build that holds PROGRAM.
build_folder_of() {
  local folder
  folder=$(dirname "$(realpath -m "$1")")
  while [ "$folder" != / ]; do
    [ -f "$folder/CMakeCache.txt" ] && { echo "$folder"; return; }
    folder=$(dirname "$folder")
  done
  say "no build folder above $1"
  exit 2
}

# A fresh prefix takes some 15 s; made once, under a lock, as parallel test
# programs may all find it missing.
make_prefix() {
  exec 9>"$lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.karbules-ready" ]; then
    say "making the wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    # No display while it is made: wine shows no dialog of its own then.
    # The server it starts keeps no descriptor of ours (the lock, ctest's
    # output pipes, which ctest would wait on).
    env -u DISPLAY -u WAYLAND_DISPLAY wineboot -i </dev/null >/dev/null 2>&1 9>&-
    wineserver -w
    # The same fonts in every prefix, so text is measured the same each run.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    touch "$WINEPREFIX/.karbules-ready"
  fi
  exec 9>&-
}

command=${1:-}
shift || true
case $command in
  start)
    use_folder "$1"
    # A fresh prefix each run: nothing an earlier run left in its AppData
    # decides a test. A server left by an aborted run goes first.
    if [ -d "$WINEPREFIX" ]; then
      wineserver -k 2>/dev/null || true
      rm -f "$WINEPREFIX/.karbules-ready"
    fi
    make_prefix
    # Both run on by themselves, the server and wine's own services which the
    # first program starts: started here, neither holds a test's output
    # pipe, on which ctest would wait until they end.
    wineserver -p </dev/null >/dev/null 2>&1
    env -u DISPLAY -u WAYLAND_DISPLAY wineboot </dev/null >/dev/null 2>&1
    ;;
  stop)
    use_folder "$1"
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null || true
    ;;
  run)
    [ $# -ge 1 ] || { say "usage: wine-env.sh run PROGRAM [ARGS...]"; exit 2; }
    use_folder "$(build_folder_of "$1")"
    make_prefix
    exec wine "$@"
    ;;
  *)
    say "usage: wine-env.sh start|stop BUILD_FOLDER, or run PROGRAM [ARGS...]"
    exit 2
    ;;
esac
