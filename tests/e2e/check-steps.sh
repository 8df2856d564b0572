#!/usr/bin/env bash
# Every step of window-steps.txt is named by each driver given: checked
# ("step NAME") or owed with a reason ("not_here NAME reason"); a driver
# naming a step that is not in the list fails too.
#
#   check-steps.sh DRIVER...
set -euo pipefail
list="$(dirname "$0")/window-steps.txt"
steps=$(awk '!/^#/ && NF { print $1 }' "$list")
status=0
for driver in "$@"; do
    named=$(grep -oE '^[[:space:]]*(step|not_here) [a-z-]+' "$driver" | awk '{ print $2 }' | sort -u)
    for s in $steps; do
        grep -qx "$s" <<<"$named" || { echo "FAIL: $driver does not name the step $s"; status=1; }
    done
    for s in $named; do
        grep -qx "$s" <<<"$steps" || { echo "FAIL: $driver names $s, which is no step of $list"; status=1; }
    done
done
[ "$status" -eq 0 ] && echo "PASS: $# drivers name all $(wc -w <<<"$steps") steps"
exit "$status"
