#!/usr/bin/env bash
# Runs one test program with a private HOME, configuration, data, cache and
# runtime folder, so that no test can touch the real user's files.
set -eu
home=$(mktemp -d "${TMPDIR:-/tmp}/karbules-test.XXXXXX")
trap 'chmod -R u+w "$home" 2>/dev/null; rm -rf "$home"' EXIT
# Others may enter: some tests drop to an unprivileged user.
chmod 755 "$home"
mkdir -p "$home/.config" "$home/runtime"
chmod 700 "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/runtime"
export XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export TMPDIR="$home"
"$@"
