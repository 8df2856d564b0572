#!/usr/bin/env bash
# Starts the window program of a bin folder; where there is no display, or
# the one named cannot be opened, shows a karbule in the terminal instead.
#
#   scripts/start.sh BIN_FOLDER [ARGUMENTS...]
set -uo pipefail
bin=${1:?usage: scripts/start.sh BIN_FOLDER [ARGUMENTS...]}
shift

terminal() {
  echo "Showing a karbule in the terminal instead." >&2
  exec "$bin/karbules-cli" next
}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No desktop display here." >&2
  terminal
fi
# Without arguments, exit code 2 means the display could not be opened; the
# window program has said which, on one line.
"$bin/karbules" "$@"
code=$?
[ $code -eq 2 ] && [ $# -eq 0 ] && terminal
exit $code
