#!/usr/bin/env bash
# Installs what is missing, builds Karbules and starts it. On the very first
# run the sample collection is indexed and selected, so a karbule shows at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

bin=build/bin
if [ ! -e "$bin/Karbules.ini" ]; then
  "$bin/karbules-cli" index "$PWD/$bin/Proverbs.txt"
  "$bin/karbules-cli" select "$PWD/$bin/Proverbs.txt.ndx"
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$bin/karbules" ]; then
  exec "$bin/karbules" "$@"
fi
echo "No desktop display here: showing a karbule in the terminal instead." >&2
exec "$bin/karbules-cli" next
