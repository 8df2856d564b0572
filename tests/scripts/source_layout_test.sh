#!/usr/bin/env bash
# The shape of the sources: every include in src/ names the folder it comes
# from, so the layer (and the core's room) of each dependency shows where it
# is used.
set -euo pipefail
src=$1/src
status=0
bare=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"/]+"' "$src" || true)
if [ -n "$bare" ]; then
  echo "source-layout: includes without their folder:" >&2
  echo "$bare" >&2
  status=1
fi
exit $status
