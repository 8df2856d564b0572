#!/usr/bin/env bash
# Installs what is missing to build and run, builds the two programs and
# starts the window. Only the programs and their files are built, not the
# tests, so the first window shows quickly; scripts/test.sh later reuses
# this build. The first run selects the sample collection, so a karbule
# shows at once. Without a display it can open, a karbule shows in the
# terminal instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset run >/dev/null
cmake --build build -j"$(nproc)" --target karbules karbules-cli karbules_samples
exec scripts/start.sh build/bin "$@"
