#!/usr/bin/env bash
# Installs what is missing, builds the two programs and starts the window.
# Only the programs and their files are built, not the tests, so the first
# window shows quickly. The first run selects the sample collection, so a
# karbule shows at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target karbules karbules-cli karbules_samples

bin=build/bin
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/karbules" "$@"
fi
echo "No desktop display here: showing a karbule in the terminal instead." >&2
exec "$bin/karbules-cli" next
